// The real program under faults of its surroundings: files it cannot write,
// read or delete, a full disk, a memo store it cannot use, the terminal
// closed, resized or a signal sent. Each test is named after its fault.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "tests/e2e/fault_checks.h"
#include "tests/e2e/program_sandbox.h"
#include "tests/e2e/pty_terminal.h"
#include "tests/e2e/unprivileged_run.h"

namespace fs = std::filesystem;

namespace {

const std::string Document = "faults/plain.txt";
const std::string ContentsTitle = "Policy Viewer: CONTENTS";
// The first entry of the document is a section; this line of it lies under
// the export's message box, so it shows whole only without the box.
const std::string UnderTheBox = "Строка 10 первого раздела: текст под окном сообщения.";
const std::string ExportError = "Can't writing the file";

void MakeReadOnly(const std::string& path) {
  if (chmod(path.c_str(), 0555) != 0) throw std::runtime_error("chmod " + path);
}

}  // namespace

// The permission faults need a user without rights. Where the tests run as
// root without the right to trace another user's process (a container), the
// program's waits cannot be seen in /proc: those tests wait for the screen.
#define SKIP_WITHOUT_UNPRIVILEGED_USER()                 \
  do {                                                   \
    const std::string why = unprivileged::Unavailable(); \
    if (!why.empty()) GTEST_SKIP() << why;               \
  } while (false)

TEST(ExportFault, ReadOnlyDirectoryShowsTheErrorBoxAndTheBrowserGoesOn) {
  SKIP_WITHOUT_UNPRIVILEGED_USER();
  ProgramSandbox sandbox;
  sandbox.UseDocument(Document);
  MakeReadOnly(sandbox.Directory());
  PtyOptions options = sandbox.Options();
  unprivileged::RunWithoutRights(options);
  PtyTerminal terminal(options);

  ASSERT_TRUE(terminal.WaitForText(ContentsTitle));
  terminal.Send(Keys::Enter);
  ASSERT_TRUE(terminal.WaitForText(UnderTheBox));
  terminal.Send(Keys::F5);
  ASSERT_TRUE(terminal.WaitForText(ExportError)) << terminal.ScreenText();
  terminal.Send(Keys::Enter);
  // The screen under the box comes back, and the browser takes keys again.
  ASSERT_TRUE(terminal.WaitForText(UnderTheBox)) << terminal.ScreenText();
  terminal.Send(Keys::Esc);
  ASSERT_TRUE(terminal.WaitForText(ContentsTitle));
  terminal.Send(Keys::Esc);
  EXPECT_EQ(terminal.WaitForExit(), 0);
  EXPECT_FALSE(sandbox.Exists("quorval.txt"));
}

TEST(ExportFault, FullDiskShowsTheErrorBoxAndTheNextExportWritesAgain) {
  ProgramSandbox sandbox;
  sandbox.UseDocument(Document);
  fs::create_symlink("/dev/full", sandbox.Path("quorval.txt"));
  PtyTerminal terminal(sandbox.Options());

  ASSERT_TRUE(terminal.WaitUntilIdle());
  terminal.Send(Keys::Enter);
  ASSERT_TRUE(terminal.WaitUntilIdle());
  terminal.Send(Keys::F5);
  ASSERT_TRUE(terminal.WaitUntilIdle());
  EXPECT_NE(terminal.ScreenText().find(ExportError), std::string::npos) << terminal.ScreenText();
  terminal.Send(Keys::Enter);
  ASSERT_TRUE(terminal.WaitUntilIdle());
  EXPECT_EQ(terminal.ScreenText().find(ExportError), std::string::npos);
  EXPECT_NE(terminal.ScreenText().find(UnderTheBox), std::string::npos);

  // Room again: the next export is written as if nothing had happened.
  fs::remove(sandbox.Path("quorval.txt"));
  terminal.Send(Keys::F5);
  ASSERT_TRUE(terminal.WaitForText("Writing the file"));
  terminal.Send(Keys::Esc);  // ends the pause, and is no command
  ASSERT_TRUE(terminal.WaitUntilIdle());
  EXPECT_EQ(terminal.ScreenText().find(ContentsTitle), std::string::npos);
  const std::string block = sandbox.Read("quorval.txt");
  ASSERT_GE(block.size(), 9u);
  EXPECT_EQ(block.compare(0, 2, "\r\n"), 0);
  EXPECT_NE(block.find("\r\n[...]\r\n"), std::string::npos);
  EXPECT_EQ(block.compare(block.size() - 9, 9, "[...]\r\n\r\n"), 0);
}

namespace {

// The failures the program does not catch: the terminal is given back first,
// then one line on standard error names the failure and the file, status 1.
struct UncaughtFailure {
  const char* name;
  bool withoutRights;
  void (*layOut)(const ProgramSandbox&);
  const char* file;    // the file the report names
  const char* detail;  // a text the report holds besides
};
void PrintTo(const UncaughtFailure& failure, std::ostream* out) { *out << failure.name; }

void UndeletableOldExport(const ProgramSandbox& sandbox) {
  sandbox.Write("quorval.txt", "an export of an earlier run\r\n");
  MakeReadOnly(sandbox.Directory());
}

void UnreadableConfiguration(const ProgramSandbox& sandbox) {
  sandbox.Write("quorval.cfg", "COLOR 48,27,30,48\r\n");
  fs::permissions(sandbox.Path("quorval.cfg"), fs::perms::none);
}

void ColourOutOfRange(const ProgramSandbox& sandbox) {
  sandbox.Write("quorval.cfg", "COLOR 48,27,30,48\r\nCOLOR 48,40000,30,48\r\n");
}

void BadNumberInColourLine(const ProgramSandbox& sandbox) {
  sandbox.Write("quorval.cfg", "COLOR 48,2.5%,30,48\r\n");
}

class UncaughtFailureTest : public testing::TestWithParam<UncaughtFailure> {};

}  // namespace

TEST_P(UncaughtFailureTest, RestoresTheTerminalReportsOneLineAndExitsWithStatus1) {
  const UncaughtFailure& failure = GetParam();
  if (failure.withoutRights) SKIP_WITHOUT_UNPRIVILEGED_USER();
  ProgramSandbox sandbox;
  sandbox.UseDocument(Document);
  failure.layOut(sandbox);
  PtyOptions options = sandbox.Options();
  options.errorFile = sandbox.Path("run/errors");
  if (failure.withoutRights) unprivileged::RunWithoutRights(options);
  PtyTerminal terminal(options);

  EXPECT_EQ(terminal.WaitForExit(), 1);
  const std::string report = OneLine(FileText(options.errorFile));
  const std::string file = fs::canonical(sandbox.Directory()).string() + "/" + failure.file;
  EXPECT_EQ(report.rfind("quorval: ", 0), 0u) << report;
  EXPECT_NE(report.find(file), std::string::npos) << report;
  EXPECT_NE(report.find(failure.detail), std::string::npos) << report;
  ExpectTerminalRestored(terminal);
  // Nothing drawn on the normal screen: no exit screen, so no memo either.
  EXPECT_EQ(terminal.ScreenText(), std::string(25, '\n'));
  EXPECT_FALSE(sandbox.Exists("run/quorval/memo"));
  EXPECT_TRUE(sandbox.Exists(failure.file));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, UncaughtFailureTest,
    testing::Values(
        UncaughtFailure{"OldExportFileThatCannotBeDeleted", true, UndeletableOldExport,
                        "quorval.txt", "cannot delete"},
        UncaughtFailure{"ConfigurationFileThatCannotBeRead", true, UnreadableConfiguration,
                        "quorval.cfg", "cannot read"},
        UncaughtFailure{"ColourValueOutOfRange", false, ColourOutOfRange, "quorval.cfg",
                        "40000"},
        UncaughtFailure{"BadNumberInAColourLine", false, BadNumberInColourLine, "quorval.cfg",
                        "line 1"}),
    [](const testing::TestParamInfo<UncaughtFailure>& failure) { return failure.param.name; });

namespace {

// A memo that cannot be stored is dropped: the exit is the same as ever.
struct MemoFault {
  const char* name;
  bool withoutRights;
  // Lays out the fault; returns the runtime directory to run with.
  std::string (*layOut)(const ProgramSandbox&);
};
void PrintTo(const MemoFault& fault, std::ostream* out) { *out << fault.name; }

std::string FileWhereTheMemoDirectoryShouldBe(const ProgramSandbox& sandbox) {
  sandbox.Write("run/quorval", "not a directory");
  return sandbox.Path("run");
}

std::string ReadOnlyMemoDirectory(const ProgramSandbox& sandbox) {
  fs::create_directories(sandbox.Path("memo/quorval"));
  unprivileged::GiveToRunner(sandbox.Path("memo/quorval"));
  fs::permissions(sandbox.Path("memo/quorval"), fs::perms::owner_read | fs::perms::owner_exec);
  return sandbox.Path("memo");
}

class MemoFaultTest : public testing::TestWithParam<MemoFault> {};

}  // namespace

TEST_P(MemoFaultTest, LeavesTheExitUnchanged) {
  const MemoFault& fault = GetParam();
  if (fault.withoutRights) SKIP_WITHOUT_UNPRIVILEGED_USER();
  ProgramSandbox sandbox;
  sandbox.UseDocument(Document);
  PtyOptions options = sandbox.Options();
  options.environment = {{"XDG_RUNTIME_DIR", fault.layOut(sandbox)}};
  options.errorFile = sandbox.Path("errors");
  if (fault.withoutRights) unprivileged::RunWithoutRights(options);
  PtyTerminal terminal(options);

  ASSERT_TRUE(terminal.WaitForText(ContentsTitle));
  terminal.Send(Keys::Esc);
  EXPECT_EQ(terminal.WaitForExit(), 0);
  EXPECT_EQ(FileText(options.errorFile), "");
  ExpectTerminalRestored(terminal);
  EXPECT_NE(terminal.Row(1), "");
  EXPECT_NE(terminal.Row(2), "");
  EXPECT_EQ(terminal.CursorRow(), 3);
  EXPECT_EQ(terminal.CursorColumn(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MemoFaultTest,
    testing::Values(MemoFault{"FileStandingWhereTheMemoDirectoryShouldBe", false,
                              FileWhereTheMemoDirectoryShouldBe},
                    MemoFault{"ReadOnlyMemoDirectory", true, ReadOnlyMemoDirectory}),
    [](const testing::TestParamInfo<MemoFault>& fault) { return fault.param.name; });

namespace {

// Fields 3 (state) and 14, 15 (user and system time in clock ticks) of
// /proc/<pid>/stat; a zombie keeps them until it is reaped.
struct ProcessTimes {
  char state = '?';
  long ticks = 0;
};

ProcessTimes ReadProcessTimes(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(file, line);
  ProcessTimes times;
  const size_t afterName = line.rfind(')');
  if (afterName == std::string::npos) return times;
  std::istringstream fields(line.substr(afterName + 2));
  std::string skipped;
  fields >> times.state;
  for (int field = 4; field <= 13; ++field) fields >> skipped;
  long user = 0, system = 0;
  fields >> user >> system;
  times.ticks = user + system;
  return times;
}

}  // namespace

TEST(TerminalFault, ClosedWhileTheProgramWaitsEndsItWithinASecondWithoutSpinning) {
  ProgramSandbox sandbox;
  sandbox.UseDocument(Document);
  PtyTerminal terminal(sandbox.Options());
  ASSERT_TRUE(terminal.WaitUntilIdle());
  const long before = ReadProcessTimes(terminal.Pid()).ticks;

  terminal.Hangup();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  ProcessTimes times = ReadProcessTimes(terminal.Pid());
  while (times.state != 'Z' && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    times = ReadProcessTimes(terminal.Pid());
  }
  EXPECT_EQ(times.state, 'Z') << "still running a second after the hang-up";
  EXPECT_LT(times.ticks - before, sysconf(_SC_CLK_TCK) / 10) << "CPU ticks after the hang-up";
  EXPECT_NE(terminal.WaitForExit(), -1);
}

TEST(TerminalFault, SigtermRestoresTheTerminalAndEndsWithStatus143) {
  ProgramSandbox sandbox;
  sandbox.UseDocument(Document);
  PtyTerminal terminal(sandbox.Options());
  ASSERT_TRUE(terminal.WaitUntilIdle());
  terminal.Send(Keys::Enter);
  ASSERT_TRUE(terminal.WaitUntilIdle());

  terminal.Signal(SIGTERM);
  EXPECT_EQ(terminal.WaitForExit(), 143);
  ExpectTerminalRestored(terminal);
  EXPECT_EQ(terminal.ScreenText(), std::string(25, '\n'));
}

namespace {

// What a user sees: each row's glyphs, then its colours as runs of equal
// cells (foreground/background, b bold, k blink, times the run; a blank's
// foreground does not show), the cursor.
std::string Picture(const PtyTerminal& terminal) {
  std::string picture;
  for (int row = 1; row <= 25; ++row) {
    picture += terminal.Row(row) + "\n";
    std::string last;
    int run = 0;
    for (int column = 1; column <= 81; ++column) {
      std::string cell;
      if (column <= 80) {
        const CellColours colours = terminal.ColoursAt(row, column);
        const char32_t glyph = terminal.CharAt(row, column);
        const bool blank = glyph == 0 || glyph == U' ';
        cell = (blank ? std::string("_") : std::to_string(colours.foreground)) + "/" + std::to_string(colours.background) +
               (colours.bold ? "b" : "") + (colours.blink ? "k" : "");
      }
      if (cell == last) {
        ++run;
        continue;
      }
      if (run > 0) picture += last + "x" + std::to_string(run) + " ";
      last = cell;
      run = 1;
    }
    picture += "\n";
  }
  return picture + "cursor " + std::to_string(terminal.CursorRow()) + "," +
         std::to_string(terminal.CursorColumn()) + (terminal.CursorVisible() ? " shown" : " hidden");
}

}  // namespace

TEST(TerminalFault, ResizeTo60x20AndBackLeavesTheScreenAsItWas) {
  ProgramSandbox sandbox;
  sandbox.UseDocument(Document);
  PtyTerminal terminal(sandbox.Options());
  ASSERT_TRUE(terminal.WaitUntilIdle());
  terminal.Send(Keys::Enter);
  ASSERT_TRUE(terminal.WaitUntilIdle());
  terminal.Send(Keys::Down);
  ASSERT_TRUE(terminal.WaitUntilIdle());
  const std::string before = Picture(terminal);

  terminal.Resize(20, 60);
  ASSERT_TRUE(terminal.WaitUntilIdle());
  terminal.Resize(25, 80);
  ASSERT_TRUE(terminal.WaitUntilIdle());
  EXPECT_EQ(Picture(terminal), before);

  // And it goes on: back to the contents, and out.
  terminal.Send(Keys::Esc);
  ASSERT_TRUE(terminal.WaitUntilIdle());
  EXPECT_NE(terminal.Row(1).find(ContentsTitle), std::string::npos);
  terminal.Send(Keys::Esc);
  EXPECT_EQ(terminal.WaitForExit(), 0);
}
