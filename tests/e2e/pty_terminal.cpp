#include "tests/e2e/pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace {

int64_t Now() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void AppendUtf8(std::string& text, uint32_t code) {
  if (code < 0x80) {
    text += static_cast<char>(code);
  } else if (code < 0x800) {
    text += static_cast<char>(0xC0 | (code >> 6));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    text += static_cast<char>(0xE0 | (code >> 12));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (code >> 18));
    text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  }
}

int PaletteIndex(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return -2;  // direct RGB: never what we send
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

}  // namespace

struct PtyTerminalCallbacks {
  static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* terminal = static_cast<PtyTerminal*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) terminal->cursorVisible_ = value->boolean;
    if (prop == VTERM_PROP_ALTSCREEN) terminal->alternateScreen_ = value->boolean;
    return 1;
  }
};

PtyTerminal::PtyTerminal(const PtyOptions& options) {
  vterm_ = vterm_new(options.rows, options.columns);
  vterm_set_utf8(vterm_, 1);
  screen_ = vterm_obtain_screen(vterm_);
  static VTermScreenCallbacks callbacks{};
  callbacks.settermprop = &PtyTerminalCallbacks::SetTermProp;
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);

  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  if (pid_ == 0) {
    setenv("LANG", "C.UTF-8", 1);
    setenv("TERM", "xterm-256color", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    for (const auto& [name, value] : options.environment) setenv(name.c_str(), value.c_str(), 1);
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
  if (Running()) {
    kill(pid_, SIGKILL);
    Reap(true);
  }
  if (master_ >= 0) close(master_);
  vterm_free(vterm_);
}

void PtyTerminal::Send(const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t written = write(master_, bytes.data() + sent, bytes.size() - sent);
    if (written > 0) {
      sent += static_cast<size_t>(written);
    } else if (written < 0 && errno == EAGAIN) {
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
    poll(nullptr, 0, timeoutMs);
    return false;
  }
  pollfd ready{master_, POLLIN, 0};
  if (poll(&ready, 1, timeoutMs) <= 0) return false;
  bool any = false;
  char buffer[4096];
  for (;;) {
    const ssize_t count = read(master_, buffer, sizeof buffer);
    if (count <= 0) break;
    output_.append(buffer, static_cast<size_t>(count));
    FeedEmulator(buffer, static_cast<size_t>(count));
    any = true;
  }
  return any;
}

void PtyTerminal::FeedEmulator(const char* bytes, size_t count) {
  std::string text = heldUtf8_ + std::string(bytes, count);
  heldUtf8_.clear();
  // Holds back a lead byte and its continuations when the character needs
  // more bytes than arrived.
  size_t lead = text.size();
  while (lead > 0 && text.size() - lead < 4 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80)
    --lead;
  if (lead > 0) {
    const auto first = static_cast<unsigned char>(text[lead - 1]);
    const size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    if (length > text.size() - (lead - 1)) {
      heldUtf8_ = text.substr(lead - 1);
      text.resize(lead - 1);
    }
  }
  vterm_input_write(vterm_, text.data(), text.size());
}

// Blocked in poll(2) for longer than a lone Esc takes to become a key: a
// short poll is the key decoder waiting for the rest of a sequence.
bool PtyTerminal::BlockedInPoll() {
  std::ifstream syscallFile("/proc/" + std::to_string(pid_) + "/syscall");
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

void PtyTerminal::Reap(bool wait) {
  if (pid_ < 0 || status_ >= 0) return;
  int status = 0;
  const pid_t done = waitpid(pid_, &status, wait ? 0 : WNOHANG);
  if (done != pid_) return;
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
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
    if (BlockedInPoll() && !Pump(20) && BlockedInPoll()) return true;
  }
  return false;
}

bool PtyTerminal::WaitForText(const std::string& text, int timeoutMs) {
  const int64_t deadline = Now() + timeoutMs;
  for (;;) {
    if (ScreenText().find(text) != std::string::npos) return true;
    if (Now() >= deadline) return false;
    Pump(20);
  }
}

int PtyTerminal::WaitForExit(int timeoutMs) {
  const int64_t deadline = Now() + timeoutMs;
  while (Running()) {
    if (Now() >= deadline) return -1;
    Pump(10);
  }
  while (Pump(0)) {
  }
  return status_;
}

void PtyTerminal::Resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  vterm_set_size(vterm_, rows, columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

void PtyTerminal::Signal(int signalNumber) { kill(pid_, signalNumber); }

void PtyTerminal::Hangup() {
  close(master_);
  master_ = -1;
}

std::string PtyTerminal::Row(int row) const {
  int rows = 0, columns = 0;
  vterm_get_size(vterm_, &rows, &columns);
  std::string text;
  for (int column = 1; column <= columns; ++column) {
    const char32_t code = CharAt(row, column);
    AppendUtf8(text, code == 0 ? U' ' : code);
  }
  const size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string PtyTerminal::ScreenText() const {
  int rows = 0, columns = 0;
  vterm_get_size(vterm_, &rows, &columns);
  std::string text;
  for (int row = 1; row <= rows; ++row) text += Row(row) + "\n";
  return text;
}

char32_t PtyTerminal::CharAt(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  return cell.chars[0];
}

CellColours PtyTerminal::ColoursAt(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  return CellColours{PaletteIndex(cell.fg, true), PaletteIndex(cell.bg, false),
                     cell.attrs.bold != 0, cell.attrs.blink != 0};
}

termios PtyTerminal::Modes() const {
  termios modes{};
  tcgetattr(master_, &modes);
  return modes;
}

int PtyTerminal::CursorRow() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.row + 1;
}

int PtyTerminal::CursorColumn() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.col + 1;
}
