// The real program under signals: every asynchronous signal that would end
// it ends it as SIGTERM does, a fault still kills it but leaves the terminal
// restored, each job-control stop gives the terminal back first, Ctrl+Z
// stops it where a job-control shell can resume it and only rings the bell
// elsewhere, and a write past the file-size limit is a failed write, not a
// signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/fault_checks.h"
#include "tests/e2e/press.h"
#include "tests/e2e/program_sandbox.h"
#include "tests/e2e/pty_terminal.h"

namespace {

// These tests start the program on a pseudo-terminal, let it settle, send it a signal or cap its
// file size, and judge the result from its exit, the emulated screen, the termios modes and the
// raw bytes it wrote. StartViewer brings the program up for the tests of ending, faults and
// terminal stops; the shell and export tests open their own terminal. A signal sent is not yet a
// signal acted on, so each check first waits for the exit, a stopped state in /proc or a text on
// the screen.
const std::string Document = "viewer/k73qv.txt";
const std::string ContentsTitle = "Policy Viewer: CONTENTS";

// Auto-wrap back on: the last word on it is ?7h.
bool AutoWrapOn(const PtyTerminal& terminal) {
  const std::string& output = terminal.Output();
  const size_t on = output.rfind("\x1B[?7h");
  const size_t off = output.rfind("\x1B[?7l");
  return on != std::string::npos && (off == std::string::npos || on > off);
}

// One flag still on makes this false, so EXPECT_FALSE(RawModes) asks only that the modes are not
// fully raw.
bool RawModes(const termios& modes) {
  return (modes.c_lflag & (ICANON | ECHO | ISIG)) == 0 && (modes.c_oflag & OPOST) == 0;
}

std::string MemoPath(const ProgramSandbox& sandbox) { return sandbox.Path("run") + "/quorval/memo"; }

// The state letter stands two characters after the name's closing parenthesis. The name may itself
// hold parentheses, so the last one counts: "12 (a) b) T 1" gives 'T'. A process that is gone
// leaves the line empty and gives '?'.
char ProcessState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const size_t end = line.rfind(')');
  return end == std::string::npos || end + 2 >= line.size() ? '?' : line[end + 2];
}

// Waits, boundedly, until the process is stopped.
bool Stopped(pid_t pid) {
  // At most 250 waits of 20 ms, about 5 seconds; the fresh read below decides.
  for (int tries = 0; tries < 250 && ProcessState(pid) != 'T'; ++tries) usleep(20000);
  return ProcessState(pid) == 'T';
}

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// EXPECT and not ASSERT, which cannot be used in a function that returns a value: a failed start
// is recorded and the caller still gets its terminal.
std::unique_ptr<PtyTerminal> StartViewer(const ProgramSandbox& sandbox) {
  auto terminal = std::make_unique<PtyTerminal>(sandbox.Options());
  EXPECT_TRUE(terminal->WaitForText(ContentsTitle)) << terminal->ScreenText();
  EXPECT_TRUE(terminal->WaitUntilIdle());
  return terminal;
}

TEST(Signals, EveryAsynchronousTerminatingSignalRestoresTheTerminalKeepsTheMemoAndExits128PlusIt) {
  std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM, SIGUSR1, SIGUSR2,
                              SIGALRM, SIGPIPE, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR};
  // The C library settles the real-time range at run time, so it is walked instead of listed.
  for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber)
    signals.push_back(signalNumber);
  ProgramSandbox sandbox;
  sandbox.UseDocument(Document);
  for (const int signalNumber : signals) {
    SCOPED_TRACE("signal " + std::to_string(signalNumber));
    // The sandbox is shared by the rounds: without this, a memo from the round before would pass
    // for one written under this signal.
    std::filesystem::remove(MemoPath(sandbox));
    const auto terminal = StartViewer(sandbox);
    terminal->Signal(signalNumber);
    // SIGTERM, 15, must give 143. A shell reports the same number for a death by the signal
    // itself, which is why KilledBy is checked as well.
    ASSERT_EQ(terminal->WaitForExit(), 128 + signalNumber);
    EXPECT_EQ(terminal->KilledBy(), 0) << "killed instead of ending";
    ExpectTerminalRestored(*terminal);
    EXPECT_TRUE(AutoWrapOn(*terminal));
    EXPECT_EQ(FileText(MemoPath(sandbox)).substr(0, 2), "QK") << "no memo written";
  }
}

// The fault signals, sent to the viewer on the document: left to the
// sanitizers in their build, and no core files from them.
class FaultSignals : public testing::Test {
 protected:
  void SetUp() override {
#ifdef QUORVAL_SANITIZED
    GTEST_SKIP() << "the sanitizers handle the fault signals in this build";
#endif
    rlimit core{};
    getrlimit(RLIMIT_CORE, &core);
    core.rlim_cur = 0;
    setrlimit(RLIMIT_CORE, &core);
    sandbox.UseDocument(Document);
  }

  ProgramSandbox sandbox;
};

TEST_F(FaultSignals, AFaultSignalKillsTheProgramWithTheTerminalRestored) {
  for (const int signalNumber : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT}) {
    SCOPED_TRACE("signal " + std::to_string(signalNumber));
    const auto terminal = StartViewer(sandbox);
    terminal->Signal(signalNumber);
    ASSERT_NE(terminal->WaitForExit(), -1);
    EXPECT_EQ(terminal->KilledBy(), signalNumber);
    ExpectTerminalRestored(*terminal);
    EXPECT_TRUE(AutoWrapOn(*terminal));
    const std::string& output = terminal->Output();
    const size_t pasteOff = output.rfind("\x1B[?2004l");
    ASSERT_NE(pasteOff, std::string::npos) << "bracketed paste left on";
    EXPECT_GT(pasteOff, output.rfind("\x1B[?2004h")) << "bracketed paste left on";
  }
}

// Blocked in a poll of one descriptor, the terminal alone: the exit's wait
// for the answers of a terminal that never answers (every other wait polls
// the signal pipe too).
bool InTheWaitForLateAnswers(pid_t pid) {
  std::ifstream syscallFile("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  unsigned long descriptors = 0, count = 0;
  if (!(syscallFile >> number >> std::hex >> descriptors >> count)) return false;
#ifdef SYS_poll
  if (number == SYS_poll) return count == 1;
#endif
  return number == SYS_ppoll && count == 1;
}

TEST_F(FaultSignals, AFaultDuringTheExitsWaitForLateAnswersLeavesTheTerminalRestored) {
  PtyOptions options = sandbox.Options();
  options.answerQueries = false;
  // The wait ends half a second after the start's queries: a start slowed
  // by a busy machine may leave none. Then try again.
  bool faulted = false;
  for (int attempt = 0; attempt < 5 && !faulted; ++attempt) {
    PtyTerminal terminal(options);
    ASSERT_TRUE(terminal.WaitForText(ContentsTitle)) << terminal.ScreenText();
    terminal.Send(Keys::F10);
    bool waiting = false;
    for (int tries = 0; tries < 200 && !waiting && terminal.Running(); ++tries) {
      waiting = InTheWaitForLateAnswers(terminal.Pid());
      if (!waiting) terminal.ReadOutput(5);
    }
    if (!waiting) continue;
    terminal.Signal(SIGSEGV);
    ASSERT_NE(terminal.WaitForExit(), -1);
    EXPECT_EQ(terminal.KilledBy(), SIGSEGV);
    ExpectTerminalRestored(terminal);
    EXPECT_TRUE(AutoWrapOn(terminal));
    faulted = true;
  }
  EXPECT_TRUE(faulted) << "the exit never waited for late answers";
}

TEST(Signals, TerminalInputAndOutputStopsGiveTheTerminalBackAndTheContinueTakesItAgain) {
  ProgramSandbox sandbox;
  sandbox.UseDocument(Document);
  for (const int signalNumber : {SIGTTIN, SIGTTOU}) {
    SCOPED_TRACE("signal " + std::to_string(signalNumber));
    const auto terminal = StartViewer(sandbox);
    terminal->Signal(signalNumber);
    ASSERT_TRUE(Stopped(terminal->Pid()));
    // Bytes written just before the stop may still wait in the pseudo-terminal; they must reach
    // the emulated screen before it is judged.
    terminal->ReadOutput(0);
    ExpectTerminalRestored(*terminal);
    EXPECT_TRUE(AutoWrapOn(*terminal));

    terminal->Signal(SIGCONT);
    ASSERT_TRUE(terminal->WaitForText(ContentsTitle)) << terminal->ScreenText();
    ASSERT_TRUE(terminal->WaitUntilIdle());
    EXPECT_TRUE(terminal->OnAlternateScreen());
    EXPECT_TRUE(RawModes(terminal->Modes()));
    terminal->Send(Keys::Esc);
    EXPECT_EQ(terminal->WaitForExit(), 0);
  }
}

// A job-control shell starts the program in the background and moves it
// back and forth; the terminal refuses writes from the background (stty
// tostop), as it always refuses mode changes.
TEST(Signals, InTheBackgroundTheProgramStopsWithoutTouchingTheTerminalAndComesUpOnFg) {
  ProgramSandbox sandbox;
  sandbox.UseDocument(Document);
  PtyOptions options = sandbox.Options();
  // With -m the shell runs the job in a process group of its own. The script moves on when the job
  // stops: it prints "stopped", holds at read until the test sends Enter, and runs fg; after the
  // next stop bg continues the job, and "again" tells of its third stop.
  options.argv = {"/bin/sh", "-m", "-c",
                  "stty tostop; ./quorval & echo \"pid $!\"; wait; echo stopped; read line; fg;"
                  " bg; wait; echo again; read line; fg; echo \"[exit $?]\""};
  PtyTerminal shell(options);
  ASSERT_TRUE(shell.WaitForText("stopped")) << shell.ScreenText();
  const std::string started = shell.ScreenText();
  ASSERT_NE(started.find("pid "), std::string::npos) << started;
  const pid_t program = std::stoi(started.substr(started.find("pid ") + 4));
  // Runs on a failed ASSERT as well, so a stopped program is not left behind; SIGKILL ends even a
  // stopped process.
  struct KillAtEnd {
    pid_t pid;
    ~KillAtEnd() { kill(pid, SIGKILL); }
  } killAtEnd{program};
  ASSERT_TRUE(Stopped(program));
  EXPECT_EQ(shell.Output().find('\x1B'), std::string::npos) << "wrote to the terminal";
  EXPECT_FALSE(RawModes(shell.Modes()));

  shell.Send("\r");
  ASSERT_TRUE(shell.WaitForText(ContentsTitle)) << shell.ScreenText();
  EXPECT_TRUE(RawModes(shell.Modes()));

  // Stopped and continued in the background, it stops again before it
  // takes the terminal.
  kill(program, SIGTSTP);
  ASSERT_TRUE(shell.WaitForText("again")) << shell.ScreenText();
  ASSERT_TRUE(Stopped(program));
  ExpectTerminalRestored(shell);
  // The one switch is from the first fg; a second would have come from bg.
  EXPECT_EQ(Occurrences(shell.Output(), "\x1B[?1049h"), 1) << "took the terminal in the background";

  shell.Send("\r");
  ASSERT_TRUE(shell.WaitForText(ContentsTitle)) << shell.ScreenText();
  EXPECT_TRUE(shell.OnAlternateScreen());
  EXPECT_TRUE(RawModes(shell.Modes()));
  shell.Send(Keys::Esc);
  EXPECT_TRUE(shell.WaitForText("[exit 0]")) << shell.ScreenText();
}

// The viewer that a shell started: its child named quorval, found in /proc.
pid_t ViewerStartedBy(pid_t shell) {
  for (int tries = 0; tries < 250; ++tries, usleep(20000))
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
      std::ifstream stat(entry.path() / "stat");
      std::string line;
      if (!std::getline(stat, line) || line.find("(quorval) ") == std::string::npos) continue;
      const size_t end = line.rfind(')');
      std::istringstream fields(line.substr(end + 2));
      char state = 0;
      pid_t parent = 0;
      fields >> state >> parent;
      if (parent == shell) return std::stoi(entry.path().filename().string());
    }
  return -1;
}

// A job-control shell that says when the program stopped, waits for a line,
// and brings it back with fg, as often as it stops.
PtyOptions UnderAJobControlShell(const ProgramSandbox& sandbox) {
  PtyOptions options = sandbox.Options();
  options.argv = {"/bin/sh", "-m", "-c",
                  "./quorval; s=$?; n=1; while [ $s -gt 128 ]; do echo \"stopped $n\"; "
                  "n=$((n + 1)); read line; fg >/dev/null; s=$?; done; echo \"[exit $s]\""};
  return options;
}

// Raw mode leaves Ctrl+Z to the program: it stops as for SIGTSTP wherever it
// waits for a key (the contents, the help, the search prompt), the terminal
// given back to the shell, and fg brings the same screen back. kitty's form
// of the key does the same; neither is typed into the prompt.
TEST(Signals, CtrlZStopsTheProgramUnderAJobControlShellAndFgBringsItsScreenBack) {
  ProgramSandbox sandbox;
  sandbox.UseDocument(Document);
  PtyTerminal shell(UnderAJobControlShell(sandbox));
  ASSERT_TRUE(shell.WaitForText(ContentsTitle)) << shell.ScreenText();
  const pid_t viewer = ViewerStartedBy(shell.Pid());
  ASSERT_GT(viewer, 0);
  shell.WatchForIdle(viewer);
  struct Place {
    const char* what;
    std::vector<std::string> keys;  // from the contents
    std::string ctrlZ;
    std::string shown;  // on the screen before and after the stop
  };
  const Place places[] = {
      {"the contents", {}, "\x1A", ContentsTitle},
      {"the help", {Keys::F1}, "\x1A", "ПРОСМОТР"},
      {"the search prompt", {Keys::F7, "a", "b"}, "\x1B[122;5u", "║ ab"},
  };
  int stops = 0;
  for (const Place& place : places) {
    SCOPED_TRACE(place.what);
    for (const std::string& key : place.keys) Press(shell, key);
    ASSERT_TRUE(shell.WaitForText(place.shown)) << shell.ScreenText();
    ASSERT_TRUE(shell.WaitUntilIdle());
    shell.Send(place.ctrlZ);
    ASSERT_TRUE(shell.WaitForText("stopped " + std::to_string(++stops))) << shell.ScreenText();
    ExpectTerminalRestored(shell);

    shell.Send("\r");
    ASSERT_TRUE(shell.WaitForText(place.shown)) << shell.ScreenText();
    ASSERT_TRUE(shell.WaitUntilIdle());
    EXPECT_TRUE(shell.OnAlternateScreen());
    EXPECT_TRUE(RawModes(shell.Modes()));
    if (place.keys.empty()) continue;
    if (place.keys[0] == Keys::F7) {
      Press(shell, "c");
      EXPECT_NE(shell.Row(9).find("║ abc "), std::string::npos) << shell.Row(9);
    }
    Press(shell, Keys::Esc);
  }
  shell.Send(Keys::Esc);
  EXPECT_TRUE(shell.WaitForText("[exit 0]")) << shell.ScreenText();
}

// Where no job-control shell can resume it (here the terminal's own command,
// as in xterm -e or a tmux window), a stop would freeze it for good: Ctrl+Z
// rings the bell and the program goes on.
TEST(Signals, CtrlZWhereNoShellCanResumeTheProgramOnlyRingsTheBell) {
  ProgramSandbox sandbox;
  sandbox.UseDocument(Document);
  const auto terminal = StartViewer(sandbox);
  const size_t mark = terminal->OutputMark();
  terminal->Send("\x1A");
  ASSERT_TRUE(terminal->WaitUntilIdle()) << "stopped or ended";
  EXPECT_NE(terminal->Output().find('\a', mark), std::string::npos) << "no bell";
  EXPECT_TRUE(terminal->OnAlternateScreen());
  EXPECT_TRUE(RawModes(terminal->Modes()));
  terminal->Send(Keys::Esc);
  EXPECT_EQ(terminal->WaitForExit(), 0);
}

// The limit lets the title block through, not the section after it.
TEST(Signals, AnExportPastTheFileSizeLimitShowsTheErrorBoxAndTheProgramGoesOn) {
  ProgramSandbox sandbox;
  sandbox.UseDocument("faults/plain.txt");
  PtyTerminal terminal(sandbox.Options());
  ASSERT_TRUE(terminal.WaitUntilIdle());
  // Set on the running program alone, so the test process keeps its own limit.
  const rlimit fileSize{300, 300};
  ASSERT_EQ(prlimit(terminal.Pid(), RLIMIT_FSIZE, &fileSize, nullptr), 0);
  terminal.Send(Keys::Enter);
  ASSERT_TRUE(terminal.WaitUntilIdle());
  terminal.Send(Keys::F5);
  ASSERT_TRUE(terminal.WaitForText("Can't writing the file")) << terminal.ScreenText();
  // A write that crosses the limit is cut there, so the file ends at exactly 300 bytes.
  EXPECT_EQ(sandbox.Read("quorval.txt").size(), 300u);
  terminal.Send(Keys::Enter);
  ASSERT_TRUE(terminal.WaitUntilIdle());
  terminal.Send(Keys::Esc);
  ASSERT_TRUE(terminal.WaitForText(ContentsTitle));
  terminal.Send(Keys::Esc);
  EXPECT_EQ(terminal.WaitForExit(), 0);
}

}  // namespace
