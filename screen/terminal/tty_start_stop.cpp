// Taking the terminal and giving it back.
//
// Start: charset and colours, raw mode, the alternate screen, auto-wrap
// off (the cell at row 25, column 80 can then be written without scrolling),
// no mouse tracking, the terminal asked for the modes the program sets.
// Every way out, and a stop, goes through one routine that puts back what
// the start changed.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "screen/terminal/terminal.h"
#include "screen/terminal/tty.h"

namespace tty {

volatile std::sig_atomic_t held = false;
termios savedModes;
int signalPipe[2] = {-1, -1};
int lostStatus = 0;

}  // namespace tty

using namespace tty;

namespace {

// When the start asked the terminal for its modes.
int64_t queriesSentMs = 0;
// Answers still on their way when the program leaves would reach the shell
// as typed text: they are awaited, at most until this long after the queries
// (a terminal answers at once; over ssh they take a round trip).
constexpr int ReportWaitMs = 500;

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

void TerminalSize(int& rows, int& columns) {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) < 0) size = winsize{};
  rows = size.ws_row;
  columns = size.ws_col;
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
  // What it can: the terminal may be gone already.
  const std::string bytes = RestoreBytes() + normalScreen;
  WriteAll(STDOUT_FILENO, bytes.data(), bytes.size());
  tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
}

void LeaveAtExit() { LeaveTerminal(""); }

[[noreturn]] void LeaveOnTerminate() {
  LeaveTerminal("");
  std::abort();
}

}  // namespace

namespace tty {

// From the background (started with &, or continued by bg) the terminal
// refuses tcsetattr with SIGTTOU, whose default action stops the program
// before anything changed, until the shell brings it to the foreground.
void EnterRawModeInTheForeground() {
  struct sigaction stop {}, handler {};
  stop.sa_handler = SIG_DFL;
  sigaction(SIGTTOU, &stop, &handler);
  EnterRawMode();
  sigaction(SIGTTOU, &handler, nullptr);
}

// Mouse tracking off, should a program before us have left it on: its
// reports would arrive as keys, the plain ones partly as typed characters.
// Then the modes the program holds set (none yet at the start).
void TakeScreen() {
  WriteTerminal("\x1B[?1049h\x1B[?7l\x1B[?1000l\x1B[?1002l\x1B[?1003l" + TerminalModesAgain());
}

// Even when the size looks the same: the terminal may have redrawn or lost
// its screen.
void Repaint() {
  int rows = 0, columns = 0;
  TerminalSize(rows, columns);
  PresenterResized(rows, columns);
  PresentNow();
}

// The presenter keeps a scroll region set between its scrolls; it is the
// terminal's, not the screen's, and would stay on the normal screen.
std::string RestoreBytes() {
  return "\x1B[r\x1B[0m\x1B[?7h" + TerminalModesGivenBack(PresenterChangedCursorShape()) +
         "\x1B[?25h\x1B[?1049l";
}

// From a background process group the terminal refuses tcsetattr (and,
// under stty tostop, writes) with SIGTTOU; blocked, the signal is not sent
// and the call goes through.
void GiveBackFromAnyGroup(const std::string& normalScreen) {
  sigset_t ttou, previous;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &previous);
  GiveBackTerminal(normalScreen);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

[[noreturn]] void Lose(int status) {
  LeaveTerminal("");
  lostStatus = status;
  throw ConsoleGone{status};
}

}  // namespace tty

void StartTerminal() {
  ChooseFromEnvironment();
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) ||
      tcgetattr(STDIN_FILENO, &savedModes) < 0) {
    std::fputs("quorval: standard input and output must be a terminal\n", stderr);
    std::exit(1);
  }
  const TerminalNames names{std::getenv("TERM"), std::getenv("VTE_VERSION"),
                            std::getenv("KITTY_WINDOW_ID"), std::getenv("KONSOLE_VERSION"),
                            std::getenv("ALACRITTY_WINDOW_ID")};
  const TerminalKind kind = KindOfTerminal(names);

  if (pipe2(signalPipe, O_NONBLOCK | O_CLOEXEC) < 0) {
    std::perror("quorval: pipe");
    std::exit(1);
  }
  InstallSignalHandlers();
  InstallFaultHandlers();
  EnterRawModeInTheForeground();
  held = true;
  lostStatus = 0;
  std::atexit(LeaveAtExit);
  std::set_terminate(LeaveOnTerminate);

  int rows = 0, columns = 0;
  TerminalSize(rows, columns);
  ResetPresenter(rows, columns, kind.linuxConsole);
  ResetKeyDecoder();
  TakeScreen();
  queriesSentMs = SteadyMilliseconds();
  WriteTerminal(StartTerminalModes(kind));
  PresenterMayShapeCursor(CursorShapeCanBeGivenBack());
  KeepFaultRestore();
}

bool TerminalHeld() { return held; }

// Held until the terminal is back: a fault during the wait for late answers
// must still find it held, for its handler to restore it.
void LeaveTerminal(const std::string& normalScreen) {
  if (!held) return;
  GiveBackFromAnyGroup(normalScreen);
  held = false;
}

void CheckTerminalKept() {
  if (!held) throw ConsoleGone{lostStatus != 0 ? lostStatus : 1};
}
