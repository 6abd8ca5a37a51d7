// Taking the terminal and giving it back.
//
// Start: charset and colours, raw mode, the alternate screen, auto-wrap
// off (the cell at row 25, column 80 can then be written without scrolling),
// no mouse tracking. Every way out, and a stop, goes through one routine that
// puts back what the start changed. Signal handlers only write the signal's
// number to a pipe; the waits read it and do the work. Only a fault, which
// cannot wait for them, restores the terminal in its handler.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>

#include "screen/terminal/terminal.h"

namespace {

// Also read by the fault handlers.
volatile std::sig_atomic_t held = false;
bool linuxConsole = false;
termios savedModes;
int signalPipe[2] = {-1, -1};
// The status of the ConsoleGone the program got; 0 while it has the terminal.
int lostStatus = 0;

// The signals sent to end the program, and the real-time ones besides: each
// ends it as SIGTERM does, with the terminal back, the search text kept and
// the status 128 + its number.
const int TerminatingSignals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2,
                                  SIGALRM, SIGPIPE,   SIGVTALRM, SIGPROF, SIGIO,   SIGPWR};
// Each stops the program with the terminal given back, as the stop key would.
const int StopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};
// Faults of the program itself, which may not return to it.
const int FaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT};

// The sanitizers report faults with handlers of their own.
#ifdef QUORVAL_SANITIZED
constexpr bool OwnFaultHandlers = false;
#else
constexpr bool OwnFaultHandlers = true;
#endif

// The signal's number goes through the pipe as one byte.
static_assert(NSIG - 1 <= UCHAR_MAX, "signal numbers must fit in a byte");

// What the fault handlers write: made at the start, as a handler may only
// call write(2) on bytes that are ready.
char faultRestore[256];
size_t faultRestoreLength = 0;

bool IsStopSignal(int signo) {
  for (const int stop : StopSignals)
    if (signo == stop) return true;
  return false;
}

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
  for (const int signo : TerminatingSignals) sigaction(signo, &action, nullptr);
  for (int signo = SIGRTMIN; signo <= SIGRTMAX; ++signo) sigaction(signo, &action, nullptr);
  for (const int signo : StopSignals) sigaction(signo, &action, nullptr);
  sigaction(SIGWINCH, &action, nullptr);
  sigaction(SIGCONT, &action, nullptr);
  // The terminal refuses a read from a background process group with
  // SIGTTIN: restarted, the read would raise it again and again; failing
  // with EINTR, it leaves the stop to the next wait.
  action.sa_flags = 0;
  sigaction(SIGTTIN, &action, nullptr);
  // A write past the file-size limit then fails with EFBIG, which the
  // export reports like any failed write.
  signal(SIGXFSZ, SIG_IGN);
}

// The terminal back as far as a signal handler can: the restore bytes and
// the saved termios; then the fault goes on to its default action.
void RestoreOnFault(int signo) {
  if (held) {
    if (write(STDOUT_FILENO, faultRestore, faultRestoreLength) < 0) {
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
  }
  // The action is back to the default (SA_RESETHAND) and the signal blocked
  // until this handler returns: then it ends the program as it would have.
  raise(signo);
}

void InstallFaultHandlers(const std::string& restoreBytes) {
  faultRestoreLength = std::min(restoreBytes.size(), sizeof faultRestore);
  std::memcpy(faultRestore, restoreBytes.data(), faultRestoreLength);
  struct sigaction action {};
  action.sa_handler = RestoreOnFault;
  sigfillset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (const int signo : FaultSignals) sigaction(signo, &action, nullptr);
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
void TakeScreen() { WriteTerminal("\x1B[?1049h\x1B[?7l\x1B[?1000l\x1B[?1002l\x1B[?1003l"); }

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

// What puts the terminal's screen and modes back as the start found them.
// The presenter keeps a scroll region set between its scrolls; it is the
// terminal's, not the screen's, and would stay on the normal screen.
std::string RestoreBytes() {
  const std::string shape = linuxConsole ? "\x1B[?0c" : "\x1B[0 q";
  return "\x1B[r\x1B[0m\x1B[?7h" + shape + "\x1B[?25h\x1B[?1049l";
}

// The one routine that puts the terminal back as the start found it.
void GiveBackTerminal(const std::string& normalScreen) {
  WriteBestEffort(RestoreBytes() + normalScreen);
  tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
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

// Even when the size looks the same: the terminal may have redrawn or lost
// its screen.
void Repaint() {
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
      if (signo == SIGWINCH)
        signals.resized = true;
      else if (IsStopSignal(signo))
        signals.stop = true;
      else if (signo == SIGCONT)
        signals.resumed = true;
      else if (signals.terminating == 0)
        signals.terminating = signo;
    }
}

void ActOnSignals() {
  Signals signals;
  CollectSignals(signals);
  if (signals.terminating != 0) Lose(128 + signals.terminating);
  if (signals.stop) {
    GiveBackFromAnyGroup("");
    raise(SIGSTOP);
    // Back from the stop: its SIGCONT is in the pipe by now.
    CollectSignals(signals);
    if (signals.terminating != 0) Lose(128 + signals.terminating);
    EnterRawModeInTheForeground();
    TakeScreen();
    Repaint();
  } else if (signals.resumed) {
    // Continued after a stop not of its own (SIGSTOP, or the terminal's at
    // the start): the screen is still the program's, the modes perhaps not.
    // Taking the alternate screen again would overwrite the cursor that it
    // saved for the way out.
    EnterRawModeInTheForeground();
    Repaint();
  } else if (signals.resized) {
    Repaint();
  }
}

void ReadInput() {
  uint8_t bytes[4096];
  const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
  if (count > 0) {
    FeedKeyBytes(bytes, static_cast<size_t>(count), SteadyMilliseconds());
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
  ChooseFromEnvironment();
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) ||
      tcgetattr(STDIN_FILENO, &savedModes) < 0) {
    std::fputs("quorval: standard input and output must be a terminal\n", stderr);
    std::exit(1);
  }
  const char* term = std::getenv("TERM");
  linuxConsole = term != nullptr && std::strcmp(term, "linux") == 0;

  if (pipe2(signalPipe, O_NONBLOCK | O_CLOEXEC) < 0) {
    std::perror("quorval: pipe");
    std::exit(1);
  }
  InstallSignalHandlers();
  if (OwnFaultHandlers) InstallFaultHandlers(RestoreBytes());
  EnterRawModeInTheForeground();
  held = true;
  lostStatus = 0;
  std::atexit(LeaveAtExit);
  std::set_terminate(LeaveOnTerminate);

  int rows = 0, columns = 0;
  TerminalSize(rows, columns);
  ResetPresenter(rows, columns, linuxConsole);
  ResetKeyDecoder();
  TakeScreen();
}

bool TerminalHeld() { return held; }

void LeaveTerminal(const std::string& normalScreen) {
  if (!held) return;
  held = false;
  GiveBackFromAnyGroup(normalScreen);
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
