// The signals. Their handlers only write the signal's number to a pipe; the
// waits read it and do the work. Only a fault, which cannot wait for them,
// restores the terminal in its handler.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "screen/terminal/terminal.h"
#include "screen/terminal/tty.h"

namespace tty {

HandlerData Handlers;

}  // namespace tty

using namespace tty;

namespace {

// The signals sent to end the program, and the real-time ones besides: each
// ends it as SIGTERM does, with the terminal back, the search text kept and
// the status 128 + its number.
constexpr int TerminatingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM, SIGUSR1, SIGUSR2,
                                      SIGALRM, SIGPIPE, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR};
// Each stops the program with the terminal given back, as the stop key would.
constexpr int StopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};
// Faults of the program itself, which may not return to it.
constexpr int FaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT};

// The sanitizers report faults with handlers of their own.
#ifdef QUORVAL_SANITIZED
constexpr bool OwnFaultHandlers = false;
#else
constexpr bool OwnFaultHandlers = true;
#endif

// The signal's number goes through the pipe as one byte.
static_assert(NSIG - 1 <= UCHAR_MAX, "signal numbers must fit in a byte");

bool IsStopSignal(int signo) {
  for (const int stop : StopSignals)
    if (signo == stop) return true;
  return false;
}

void NoteSignal(int signo) {
  const int savedErrno = errno;
  const unsigned char byte = static_cast<unsigned char>(signo);
  // A full pipe already holds a byte that wakes the wait.
  if (write(Handlers.signalPipe[1], &byte, 1) < 0) {
  }
  errno = savedErrno;
}

// The terminal back as far as a signal handler can: the restore bytes and
// the saved termios; then the fault goes on to its default action.
void RestoreOnFault(int signo) {
  if (Handlers.held) {
    if (write(STDOUT_FILENO, Handlers.faultRestore, Handlers.faultRestoreLength) < 0) {
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &Handlers.savedModes);
  }
  // The action is back to the default (SA_RESETHAND) and the signal blocked
  // until this handler returns: then it ends the program as it would have.
  raise(signo);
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
  while ((count = read(Handlers.signalPipe[0], bytes, sizeof bytes)) > 0)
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

// The parent of a process, from /proc; 0 when it cannot be read. Read with
// read(2): iostreams would bring their locale machinery into the program,
// and with it some 200 KiB more resident memory at every start.
pid_t ParentOf(pid_t process) {
  if (process == getpid()) return getppid();
  const std::string path = "/proc/" + std::to_string(process) + "/stat";
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return 0;
  char bytes[512];
  size_t count = 0;
  const bool read = ReadAll(file, bytes, sizeof bytes, count);
  close(file);
  if (!read) return 0;
  const std::string line(bytes, count);
  // pid (name) state ppid ...: the name may hold blanks and parentheses.
  const size_t nameEnd = line.rfind(')');
  if (nameEnd == std::string::npos) return 0;
  const size_t parentStart = line.find(' ', nameEnd + 2);
  if (parentStart == std::string::npos) return 0;
  return static_cast<pid_t>(std::strtol(line.c_str() + parentStart + 1, nullptr, 10));
}

}  // namespace

// Up from this process through the members of its group: the first parent
// outside the group decides. In the same session it is the job-control
// shell (or a program) that a stop hands the terminal to and that can
// continue the group; in another session (a terminal window, tmux, sshd
// started the group's session) nobody can. Where the parents cannot be read,
// the stop would risk a frozen program: the group counts as orphaned.
bool ProcessGroupOrphaned() {
  const pid_t group = getpgrp();
  const pid_t session = getsid(0);
  pid_t member = getpid();
  for (int depth = 0; depth < 64; ++depth) {
    const pid_t parent = ParentOf(member);
    if (parent <= 0) return true;
    const pid_t parentGroup = getpgid(parent);
    if (parentGroup < 0) return true;
    if (parentGroup != group) return getsid(parent) != session;
    member = parent;
  }
  return true;
}

void StopKeyPressed(Terminal& terminal) {
  if (ProcessGroupOrphaned()) {
    PresenterBell(terminal.presenter);
    PresentNow(terminal);
    return;
  }
  // The whole group, as the terminal's own Ctrl+Z stops it: a shell script
  // that started the program stops with it. The handler notes the signal
  // before kill returns.
  kill(0, SIGTSTP);
  ActOnSignals(terminal);
}

namespace tty {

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

void InstallFaultHandlers() {
  if (!OwnFaultHandlers) return;
  struct sigaction action {};
  action.sa_handler = RestoreOnFault;
  sigfillset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (const int signo : FaultSignals) sigaction(signo, &action, nullptr);
}

// The modes set or answered, or the cursor shape changed: the fault
// handlers' bytes follow.
void KeepFaultRestore(const Terminal& terminal) {
  const std::string restoreBytes = RestoreBytes(terminal);
  Handlers.faultRestoreLength = std::min(restoreBytes.size(), sizeof Handlers.faultRestore);
  std::memcpy(Handlers.faultRestore, restoreBytes.data(), Handlers.faultRestoreLength);
}

// Stops, resumes and resizes are done here; a terminating signal ends the
// program through the way out.
void ActOnSignals(Terminal& terminal) {
  Signals signals;
  CollectSignals(signals);
  if (signals.terminating != 0) Lose(terminal, 128 + signals.terminating);
  if (signals.stop) {
    GiveBackFromAnyGroup(terminal, "");
    raise(SIGSTOP);
    // Back from the stop: its SIGCONT is in the pipe by now.
    CollectSignals(signals);
    if (signals.terminating != 0) Lose(terminal, 128 + signals.terminating);
    EnterRawModeInTheForeground();
    TakeScreen(terminal);
    Repaint(terminal);
  } else if (signals.resumed) {
    // Continued after a stop not of its own (SIGSTOP, or the terminal's at
    // the start): the screen is still the program's, the modes perhaps not.
    // Taking the alternate screen again would overwrite the cursor that it
    // saved for the way out.
    EnterRawModeInTheForeground();
    Repaint(terminal);
  } else if (signals.resized) {
    Repaint(terminal);
  }
}

}  // namespace tty
