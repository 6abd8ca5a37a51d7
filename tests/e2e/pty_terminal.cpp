#include "tests/e2e/pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace {

// A steady clock keeps the deadlines right when the wall clock is set.
int64_t Now() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// How long the program waits for the rest of an escape sequence, at most.
constexpr int EscapeWaitMs = 100;

// The syscalls in which a program waits for a key.
bool IsPollSyscall(long number) {
#ifdef SYS_poll
  if (number == SYS_poll) return true;
#endif
  return number == SYS_ppoll;
}

// The variables of our environment that would choose the program's
// character set or colours.
std::vector<std::string> InheritedChoices() {
  std::vector<std::string> names = {"COLORTERM", "QUORVAL_COLORS", "QUORVAL_CHARSET"};
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string entry = *variable;
    // Keeps the name alone: "LC_ALL=C" gives "LC_ALL".
    if (entry.rfind("LC_", 0) == 0) names.push_back(entry.substr(0, entry.find('=')));
  }
  return names;
}

}  // namespace

PtyTerminal::PtyTerminal(const PtyOptions& options)
    : answerQueries_(options.answerQueries),
      underWine_(options.underWine),
      screen_(options.rows, options.columns, !options.eightBit) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  if (pid_ == 0) {
    for (const std::string& name : InheritedChoices()) unsetenv(name.c_str());
    setenv("LANG", "C.UTF-8", 1);
    setenv("TERM", "xterm-256color", 1);
    for (const auto& [name, value] : options.environment) setenv(name.c_str(), value.c_str(), 1);
    for (const std::string& name : options.unset) unsetenv(name.c_str());
    if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) _exit(126);
    if (!options.errorFile.empty()) {
      const int errorFile = open(options.errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (errorFile < 0 || dup2(errorFile, STDERR_FILENO) < 0) _exit(126);
      close(errorFile);
    }
    std::vector<char*> argv;
    for (const std::string& argument : options.argv) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyTerminal::~PtyTerminal() {
  // Once reaped, the pid may belong to another process, so the kill happens only while the child
  // is still unreaped.
  if (Running()) {
    kill(pid_, SIGKILL);
    Reap(true);
  }
  if (master_ >= 0) close(master_);
}

void PtyTerminal::Send(const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t written = write(master_, bytes.data() + sent, bytes.size() - sent);
    if (written > 0) {
      sent += static_cast<size_t>(written);
    } else if (written < 0 && errno == EAGAIN) {
      // The terminal's input is full. Reading output meanwhile lets a program that is itself
      // blocked on writing go on and take its input.
      Pump(10);
    } else if (written < 0 && errno != EINTR) {
      return;
    }
  }
}

// Reads what the program wrote, waiting up to timeoutMs for the first byte;
// true when anything came.
bool PtyTerminal::Pump(int timeoutMs) {
  if (master_ < 0) {
    // After Hangup there is nothing to read; sleeping for the time-out keeps the waiting loops
    // from spinning.
    poll(nullptr, 0, timeoutMs);
    return false;
  }
  pollfd ready{master_, POLLIN, 0};
  if (poll(&ready, 1, timeoutMs) <= 0) return false;
  bool any = false;
  char buffer[4096];
  for (;;) {
    const ssize_t count = read(master_, buffer, sizeof buffer);
    // Ends on EAGAIN once the output is drained, and also on the error Linux reports when the
    // program's side has closed.
    if (count <= 0) break;
    output_.append(buffer, static_cast<size_t>(count));
    screen_.Feed(std::string(buffer, static_cast<size_t>(count)));
    any = true;
  }
  const std::string answers = screen_.TakeAnswers();
  if (answerQueries_ && !answers.empty()) Send(answers);
  return any;
}

// Blocked in poll(2) for longer than a lone Esc takes to become a key: a
// short poll is the key decoder waiting for the rest of a sequence.
bool PtyTerminal::BlockedInPoll() {
  std::ifstream syscallFile("/proc/" + std::to_string(watched_ > 0 ? watched_ : pid_) + "/syscall");
  long number = -1;
  unsigned long fds = 0, count = 0, timeout = 0;
  if (!(syscallFile >> number)) {
    // No syscall to read (no ptrace access, or a kernel that hides it):
    // take a quiet spell longer than a lone Esc's wait as idle.
    return !Pump(2 * EscapeWaitMs);
  }
  if (!IsPollSyscall(number)) return false;
  syscallFile >> std::hex >> fds >> count >> timeout;
#ifdef SYS_poll
  if (number == SYS_poll) {
    const int milliseconds = static_cast<int>(static_cast<unsigned>(timeout));
    return milliseconds < 0 || milliseconds > EscapeWaitMs;
  }
#endif
  return true;
}

// Wine's main thread waits in read(2) on its server's pipe, not in poll(2):
// the program counts as waiting once wine has left canonical mode and a
// quiet spell longer than a lone Esc's wait has passed.
bool PtyTerminal::WineSettled() { return (Modes().c_lflag & ICANON) == 0 && !Pump(2 * EscapeWaitMs); }

void PtyTerminal::Reap(bool wait) {
  // A status_ of -1 means not yet reaped. A second waitpid on a reaped child would fail, so the
  // first result is kept.
  if (pid_ < 0 || status_ >= 0) return;
  int status = 0;
  const pid_t done = waitpid(pid_, &status, wait ? 0 : WNOHANG);
  if (done != pid_) return;
  // An exit with 3 gives 3, death by SIGKILL (9) gives 137. killedBy_ tells the latter from a
  // program that exits with 137 itself.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (WIFSIGNALED(status)) killedBy_ = WTERMSIG(status);
}

bool PtyTerminal::Running() {
  Reap(false);
  return status_ < 0;
}

bool PtyTerminal::WaitUntilIdle(int timeoutMs) {
  const int64_t deadline = Now() + timeoutMs;
  while (Now() < deadline) {
    if (Pump(20)) continue;
    if (!Running()) return false;
    // Idle twice in a row, with nothing written between: settled.
    if (underWine_ ? WineSettled() : BlockedInPoll() && !Pump(20) && BlockedInPoll()) return true;
  }
  return false;
}

bool PtyTerminal::WaitForText(const std::string& text, int timeoutMs) {
  const int64_t deadline = Now() + timeoutMs;
  for (;;) {
    // The screen is searched before the deadline is tested, so even a time-out of 0 looks once.
    if (ScreenText().find(text) != std::string::npos) return true;
    if (Now() >= deadline) return false;
    Pump(20);
  }
}

int PtyTerminal::WaitForExit(int timeoutMs) {
  const int64_t deadline = Now() + timeoutMs;
  while (Running()) {
    if (Now() >= deadline) return -1;
    // Keeps reading while waiting, since a program blocked on a full terminal could not reach its
    // end.
    Pump(10);
  }
  // Output written just before the end may still be in the terminal; this collects it for the
  // screen and output_.
  while (Pump(0)) {
  }
  return status_;
}

void PtyTerminal::Resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  // The ioctl makes the kernel signal SIGWINCH for a changed size; the emulator has the new size
  // before any repaint is fed to it.
  screen_.Resize(rows, columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

void PtyTerminal::Signal(int signalNumber) { kill(pid_, signalNumber); }

void PtyTerminal::Hangup() {
  close(master_);
  // Keeps Pump and the destructor from using a descriptor number that may since have been given to
  // another file.
  master_ = -1;
}

std::string PtyTerminal::Row(int row) const { return screen_.Row(row); }

std::string PtyTerminal::ScreenText() const {
  std::string text;
  for (int row = 1; row <= screen_.Rows(); ++row) text += Row(row) + "\n";
  return text;
}

char32_t PtyTerminal::CharAt(int row, int column) const { return screen_.Glyph(row, column); }

CellColours PtyTerminal::ColoursAt(int row, int column) const {
  CellColours colours = screen_.Colours(row, column);
  if (underWine_ && colours.foreground == -1) colours.foreground = 7;
  if (underWine_ && colours.background == -1) colours.background = 0;
  return colours;
}

termios PtyTerminal::Modes() const {
  termios modes{};
  tcgetattr(master_, &modes);
  return modes;
}

int PtyTerminal::CursorRow() const { return screen_.CursorRow(); }

int PtyTerminal::CursorColumn() const { return screen_.CursorColumn(); }
