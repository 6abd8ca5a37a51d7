// Taking the terminal and giving it back.
//
// Start: the locale's encoding, raw mode, the alternate screen, auto-wrap
// off (the cell at row 25, column 80 can then be written without scrolling),
// no mouse tracking, the terminal asked for the modes the program sets.
// Every way out, and a stop, goes through one routine that puts back what
// the start changed. Signal handlers only write the signal's number to a
// pipe; the waits read it and do the work.
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>

#include "screen/terminal/terminal.h"

namespace {

bool held = false;
bool linuxConsole = false;
termios savedModes;
int signalPipe[2] = {-1, -1};
// The status of the ConsoleGone the program got; 0 while it has the terminal.
int lostStatus = 0;
// When the start asked the terminal for its modes.
int64_t queriesSentMs = 0;
// Answers still on their way when the program leaves would reach the shell
// as typed text: they are awaited, at most until this long after the queries
// (a terminal answers at once; over ssh they take a round trip).
constexpr int ReportWaitMs = 500;

const int HandledSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGWINCH, SIGTSTP, SIGCONT};

void NoteSignal(int signo) {
  const int savedErrno = errno;
  const unsigned char byte = static_cast<unsigned char>(signo);
  // A full pipe already holds a byte that wakes the wait.
  if (write(signalPipe[1], &byte, 1) < 0) {
  }
  errno = savedErrno;
}

void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigfillset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signo : HandledSignals) sigaction(signo, &action, nullptr);
}

// No echo, no canonical input, no signals from keys, no flow control, no CR
// translation, no output processing; reads return at the first byte.
void EnterRawMode() {
  termios raw = savedModes;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                        ICRNL | IXON | IXOFF);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
}

// Mouse tracking off, should a program before us have left it on: its
// reports would arrive as keys, the plain ones partly as typed characters.
// Then the modes the program holds set (none yet at the start).
void TakeScreen() {
  WriteTerminal("\x1B[?1049h\x1B[?7l\x1B[?1000l\x1B[?1002l\x1B[?1003l" + TerminalModesAgain());
}

void TerminalSize(int& rows, int& columns) {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) < 0) size = winsize{};
  rows = size.ws_row;
  columns = size.ws_col;
}

// Writes what it can: the terminal may be gone already.
void WriteBestEffort(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (written > 0)
      done += static_cast<size_t>(written);
    else if (written < 0 && errno == EINTR)
      continue;
    else
      return;
  }
}

// Reads the answers to the start's queries that are still to come, for no
// longer than ReportWaitMs after the queries; keys typed meanwhile are lost.
void AwaitLateReports() {
  while (!TerminalReportsComplete()) {
    const int64_t left = queriesSentMs + ReportWaitMs - SteadyMilliseconds();
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (left <= 0 || poll(&input, 1, static_cast<int>(left)) <= 0 || !(input.revents & POLLIN))
      return;
    uint8_t bytes[256];
    const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    if (count <= 0) return;
    FeedKeyBytes(bytes, static_cast<size_t>(count), SteadyMilliseconds());
    TerminalReport report{};
    while (TakeTerminalReport(report)) TerminalReported(report);
  }
}

// The one routine that puts the terminal back as the start found it.
void GiveBackTerminal(const std::string& normalScreen) {
  AwaitLateReports();
  WriteBestEffort("\x1B[0m\x1B[?7h" + TerminalModesGivenBack(PresenterChangedCursorShape()) +
                  "\x1B[?25h\x1B[?1049l" + normalScreen);
  tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
}

[[noreturn]] void Lose(int status) {
  LeaveTerminal("");
  lostStatus = status;
  throw ConsoleGone{status};
}

void Resume() {
  EnterRawMode();
  TakeScreen();
  int rows = 0, columns = 0;
  TerminalSize(rows, columns);
  PresenterResized(rows, columns);
  PresentNow();
}

struct Signals {
  int terminating = 0;
  bool resized = false;
  bool stop = false;
  bool resumed = false;
};

void CollectSignals(Signals& signals) {
  unsigned char bytes[64];
  ssize_t count;
  while ((count = read(signalPipe[0], bytes, sizeof bytes)) > 0)
    for (ssize_t i = 0; i < count; ++i) {
      const int signo = bytes[i];
      if (signo == SIGWINCH) signals.resized = true;
      if (signo == SIGTSTP) signals.stop = true;
      if (signo == SIGCONT) signals.resumed = true;
      if ((signo == SIGTERM || signo == SIGHUP || signo == SIGINT) && signals.terminating == 0)
        signals.terminating = signo;
    }
}

void ActOnSignals() {
  Signals signals;
  CollectSignals(signals);
  if (signals.terminating != 0) Lose(128 + signals.terminating);
  if (signals.stop) {
    GiveBackTerminal("");
    raise(SIGSTOP);
    // Back from the stop: its SIGCONT is in the pipe by now.
    CollectSignals(signals);
    if (signals.terminating != 0) Lose(128 + signals.terminating);
    signals.resumed = true;
  }
  if (signals.resumed) {
    Resume();
  } else if (signals.resized) {
    // Repaint even when the size looks the same: the terminal may have
    // redrawn or lost its screen.
    int rows = 0, columns = 0;
    TerminalSize(rows, columns);
    PresenterResized(rows, columns);
    PresentNow();
  }
}

void ReadInput() {
  uint8_t bytes[4096];
  const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
  if (count > 0) {
    FeedKeyBytes(bytes, static_cast<size_t>(count), SteadyMilliseconds());
    TerminalReport report{};
    while (TakeTerminalReport(report)) WriteTerminal(TerminalReported(report));
    return;
  }
  if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
  // End of input, or EIO after a hang-up: the terminal is gone.
  Lose(1);
}

void LeaveAtExit() { LeaveTerminal(""); }

[[noreturn]] void LeaveOnTerminate() {
  LeaveTerminal("");
  std::abort();
}

}  // namespace

void StartTerminal() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) ||
      tcgetattr(STDIN_FILENO, &savedModes) < 0) {
    std::fputs("quorval: standard input and output must be a terminal\n", stderr);
    std::exit(1);
  }
  // Only the codeset is wanted; the rest of the program keeps the C locale.
  const std::string previousLocale = std::setlocale(LC_CTYPE, nullptr);
  std::setlocale(LC_CTYPE, "");
  const std::string codeset = nl_langinfo(CODESET);
  std::setlocale(LC_CTYPE, previousLocale.c_str());
  SelectEncoding(EncodingOfCodeset(codeset));
  const char* term = std::getenv("TERM");
  linuxConsole = term != nullptr && std::strcmp(term, "linux") == 0;

  if (pipe2(signalPipe, O_NONBLOCK | O_CLOEXEC) < 0) {
    std::perror("quorval: pipe");
    std::exit(1);
  }
  InstallSignalHandlers();
  EnterRawMode();
  held = true;
  lostStatus = 0;
  std::atexit(LeaveAtExit);
  std::set_terminate(LeaveOnTerminate);

  int rows = 0, columns = 0;
  TerminalSize(rows, columns);
  ResetPresenter(rows, columns, linuxConsole);
  ResetKeyDecoder();
  TakeScreen();
  queriesSentMs = SteadyMilliseconds();
  WriteTerminal(StartTerminalModes(KindOfTerminal(std::getenv("TERM"), std::getenv("VTE_VERSION"),
                                                  std::getenv("KITTY_WINDOW_ID"))));
}

bool TerminalHeld() { return held; }

bool OnLinuxConsole() { return linuxConsole; }

void LeaveTerminal(const std::string& normalScreen) {
  if (!held) return;
  held = false;
  GiveBackTerminal(normalScreen);
}

int64_t SteadyMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void WriteTerminal(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (written > 0) {
      done += static_cast<size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Someone made the terminal non-blocking: wait until it takes more.
      pollfd output{STDOUT_FILENO, POLLOUT, 0};
      poll(&output, 1, -1);
    } else {
      Lose(1);
    }
  }
}

void PresentNow() {
  if (held) WriteTerminal(PresentScreen());
}

void CheckTerminalKept() {
  if (!held) throw ConsoleGone{lostStatus != 0 ? lostStatus : 1};
}

void AwaitTerminal(int timeoutMs) {
  CheckTerminalKept();
  if (timeoutMs != 0) WriteTerminal(SettleTerminalModes());
  pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {signalPipe[0], POLLIN, 0}};
  if (poll(waits, 2, timeoutMs) < 0) {
    // A signal came: its byte is in the pipe.
    if (errno != EINTR) Lose(1);
    waits[0].revents = 0;
    waits[1].revents = POLLIN;
  }
  if (waits[1].revents & POLLIN) ActOnSignals();
  if (waits[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) ReadInput();
}
