// Taking the terminal and giving it back.
//
// Start: charset and colours, raw mode, the terminal asked for the modes the
// program sets and its cursor shape, the alternate screen, auto-wrap off (the
// cell at row 25, column 80 can then be written without scrolling), no mouse
// tracking; where no name told the character set, the terminal asked how it
// shows é, and nothing drawn until it has told.
// Every way out, and a stop, goes through one routine that puts back what
// the start changed.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "screen/terminal/environment.h"
#include "screen/terminal/terminal.h"
#include "screen/terminal/tty.h"
#include "screen/trace.h"

using namespace tty;

namespace {

// Answers still on their way when the program leaves would reach the shell
// as typed text: they are awaited, at most until this long after the queries
// (a terminal answers at once; over ssh they take a round trip).
constexpr int ReportWaitMs = 500;
// The way out writes to a terminal that takes no more for no longer than
// this: the program is on its way out, and may be so because the terminal
// is stuck.
constexpr int WayOutWriteMs = 100;

// No echo, no canonical input, no signals from keys, no flow control, no CR
// translation, no output processing; reads return at the first byte.
void EnterRawMode() {
  termios raw = Handlers.savedModes;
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
void AwaitLateReports(Terminal& terminal) {
  while (!terminal.modes.complete) {
    const int64_t left = terminal.tty.queriesSentMs + ReportWaitMs - SteadyMilliseconds();
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (left <= 0 || poll(&input, 1, static_cast<int>(left)) <= 0 || !(input.revents & POLLIN))
      return;
    uint8_t bytes[256];
    const ssize_t count = ReadTerminal(bytes, sizeof bytes);
    if (count <= 0) return;
    FeedKeyBytes(terminal.decoder, terminal.encoding, bytes, static_cast<size_t>(count), SteadyMilliseconds());
    TerminalReport report{};
    while (TakeTerminalReport(terminal.decoder, report)) TerminalReported(terminal.modes, report);
  }
}

// Draws nothing until the probe's answer has come, or the device attributes
// behind it, or CharsetProbeWaitMs have passed: drawn in UTF-8, an 8-bit
// terminal would take bytes of it for C1 controls. Keys typed meanwhile are
// kept.
void AwaitCharsetAnswer(Terminal& terminal) {
  const int64_t deadline = SteadyMilliseconds() + CharsetProbeWaitMs;
  terminal.tty.drawingHeld = true;
  while (terminal.tty.charsetAsked && !terminal.modes.complete) {
    const int64_t left = deadline - SteadyMilliseconds();
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (left <= 0 || poll(&input, 1, static_cast<int>(left)) <= 0) break;
    ReadInput(terminal);
  }
  terminal.tty.drawingHeld = false;
}

// The one routine that puts the terminal back as the start found it.
void GiveBackTerminal(Terminal& terminal, const std::string& normalScreen) {
  AwaitLateReports(terminal);
  // What it can: the terminal may be gone already.
  WriteToTerminal(RestoreBytes(terminal) + normalScreen, WayOutWriteMs);
  tcsetattr(STDIN_FILENO, TCSANOW, &Handlers.savedModes);
}

void LeaveAtExit() { LeaveTerminal(TheTerminal, ""); }

[[noreturn]] void LeaveOnTerminate() {
  LeaveTerminal(TheTerminal, "");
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

void TakeScreen(Terminal& terminal) { WriteTerminal(terminal, ScreenTaken(terminal.modes)); }

bool CharsetAnswered(Terminal& terminal, int column) {
  // Asked once; a position that nobody asked for tells nothing.
  if (!terminal.tty.charsetAsked) return false;
  terminal.tty.charsetAsked = false;
  const TerminalEncoding encoding = ProbedEncoding(column);
  if (encoding == terminal.encoding.encoding) return false;
  SelectEncoding(terminal.encoding, encoding);
  terminal.presenter.shown = {};
  TraceLine("charset " + EncodingName(terminal.encoding.encoding));
  return true;
}

// Even when the size looks the same: the terminal may have redrawn or lost
// its screen.
void Repaint(Terminal& terminal) {
  int rows = 0, columns = 0;
  TerminalSize(rows, columns);
  PresenterResized(terminal.presenter, rows, columns);
  PresentNow(terminal);
}

std::string RestoreBytes(const Terminal& terminal) {
  return TerminalGivenBack(terminal.modes, terminal.presenter.shapeChanged);
}

// From a background process group the terminal refuses tcsetattr (and,
// under stty tostop, writes) with SIGTTOU; blocked, the signal is not sent
// and the call goes through.
void GiveBackFromAnyGroup(Terminal& terminal, const std::string& normalScreen) {
  sigset_t ttou, previous;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &previous);
  GiveBackTerminal(terminal, normalScreen);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

[[noreturn]] void Lose(Terminal& terminal, int status) {
  LeaveTerminal(terminal, "");
  terminal.tty.lostStatus = status;
  throw ConsoleGone{status};
}

}  // namespace tty

void StartTerminal(Terminal& terminal) {
  StartTrace();
  const CharsetChoice charset = ChooseFromEnvironment(terminal.encoding);
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) ||
      tcgetattr(STDIN_FILENO, &Handlers.savedModes) < 0) {
    std::fputs("quorval: standard input and output must be a terminal\n", stderr);
    std::exit(1);
  }
  const TerminalKind kind = KindOfTerminal(std::getenv("TERM"));

  if (pipe2(Handlers.signalPipe, O_NONBLOCK | O_CLOEXEC) < 0) {
    std::perror("quorval: pipe");
    std::exit(1);
  }
  InstallSignalHandlers();
  InstallFaultHandlers();
  EnterRawModeInTheForeground();
  Handlers.held = true;
  terminal.tty = {};
  std::atexit(LeaveAtExit);
  std::set_terminate(LeaveOnTerminate);

  int rows = 0, columns = 0;
  TerminalSize(rows, columns);
  terminal.presenter = PresenterFor(rows, columns, kind.linuxConsole);
  terminal.decoder = {};
  terminal.tty.charsetAsked = CharsetProbeWanted(charset, kind.linuxConsole);
  terminal.tty.queriesSentMs = SteadyMilliseconds();
  const std::string start =
      StartTerminalModes(terminal.modes, kind, terminal.tty.charsetAsked ? CharsetProbe : "");
  terminal.decoder.answersExpected = !terminal.modes.complete;
  WriteTerminal(terminal, start);
  terminal.presenter.shapeAllowed = CursorShapeCanBeGivenBack(terminal.modes);
  KeepFaultRestore(terminal);
  if (terminal.tty.charsetAsked) AwaitCharsetAnswer(terminal);
}

// Held until the terminal is back: a fault during the wait for late answers
// must still find it held, for its handler to restore it.
void LeaveTerminal(Terminal& terminal, const std::string& normalScreen) {
  if (!Handlers.held) return;
  GiveBackFromAnyGroup(terminal, normalScreen);
  Handlers.held = false;
}

void CheckTerminalKept(const Terminal& terminal) {
  if (!Handlers.held) throw ConsoleGone{terminal.tty.lostStatus != 0 ? terminal.tty.lostStatus : 1};
}
