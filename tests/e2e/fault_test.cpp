// The real program under faults of its surroundings: files it cannot write,
// read or delete, a file that takes no more data, links and FIFOs where its
// files should be, a memo store it cannot use, the terminal closed, resized
// or a signal sent. Each test is named after its fault.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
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

// A file that cannot take more data: the program's file-size limit is
// lowered while it runs, and SIGXFSZ, ignored from the start, leaves the
// write to fail with EFBIG, as on a full disk.
TEST(ExportFault, FileThatCannotTakeDataShowsTheErrorBoxAndTheNextExportWritesAgain) {
  ProgramSandbox sandbox;
  sandbox.UseDocument(Document);
  const auto previous = signal(SIGXFSZ, SIG_IGN);
  PtyTerminal terminal(sandbox.Options());
  signal(SIGXFSZ, previous);
  rlimit size{};
  ASSERT_EQ(prlimit(terminal.Pid(), RLIMIT_FSIZE, nullptr, &size), 0);

  ASSERT_TRUE(terminal.WaitUntilIdle());
  terminal.Send(Keys::Enter);
  ASSERT_TRUE(terminal.WaitUntilIdle());
  rlimit none = size;
  none.rlim_cur = 0;
  ASSERT_EQ(prlimit(terminal.Pid(), RLIMIT_FSIZE, &none, nullptr), 0);
  terminal.Send(Keys::F5);
  ASSERT_TRUE(terminal.WaitUntilIdle());
  EXPECT_NE(terminal.ScreenText().find(ExportError), std::string::npos) << terminal.ScreenText();
  terminal.Send(Keys::Enter);
  ASSERT_TRUE(terminal.WaitUntilIdle());
  EXPECT_EQ(terminal.ScreenText().find(ExportError), std::string::npos);
  EXPECT_NE(terminal.ScreenText().find(UnderTheBox), std::string::npos);

  // Room again: the next export is written as if nothing had happened.
  ASSERT_EQ(prlimit(terminal.Pid(), RLIMIT_FSIZE, &size, nullptr), 0);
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

// Whether the terminal showed the export's information box whole at some
// moment of the output from `from` on: the bottom-left corner of its frame
// (row 10, column 31) with its text. The error box covers that corner, so
// an information box first sent together with the error box never has it
// on the screen. The output is read back into a second screen piece by
// piece, each escape sequence a piece.
bool ShowedTheWholeInfoBox(const std::string& output, size_t from) {
  EmulatedScreen screen(25, 80);
  screen.Feed(output.substr(0, from));
  for (size_t at = from; at < output.size();) {
    const size_t next = std::min(output.find('\x1B', at + 1), output.size());
    screen.Feed(output.substr(at, next - at));
    const char32_t corner = screen.Glyph(10, 31);
    if (screen.Row(8).find("Writing the file") != std::string::npos && corner >= U'\u2500' &&
        corner <= U'\u257F')
      return true;
    at = next;
  }
  return false;
}

}  // namespace

// A FIFO at the export path would hold the open until a reader came, with
// the terminal raw and no key taken.
TEST(ExportFault, FifoAtTheExportPathShowsTheErrorBoxAndTheProgramGoesOn) {
  ProgramSandbox sandbox;
  sandbox.UseDocument(Document);
  PtyTerminal terminal(sandbox.Options());
  ASSERT_TRUE(terminal.WaitUntilIdle());
  terminal.Send(Keys::Enter);
  ASSERT_TRUE(terminal.WaitUntilIdle());
  // Made after the start, which would have removed it.
  ASSERT_EQ(mkfifo(sandbox.Path("quorval.txt").c_str(), 0600), 0);

  const size_t mark = terminal.OutputMark();
  terminal.Send(Keys::F5);
  ASSERT_TRUE(terminal.WaitForText(ExportError)) << terminal.ScreenText();
  EXPECT_TRUE(ShowedTheWholeInfoBox(terminal.Output(), mark))
      << "the box that says the file is written never reached the terminal whole";
  terminal.Send(Keys::Enter);
  ASSERT_TRUE(terminal.WaitUntilIdle());
  EXPECT_NE(terminal.ScreenText().find(UnderTheBox), std::string::npos) << terminal.ScreenText();
  terminal.Send(Keys::Esc);
  ASSERT_TRUE(terminal.WaitUntilIdle());
  terminal.Send(Keys::Esc);
  EXPECT_EQ(terminal.WaitForExit(), 0);
  ExpectTerminalRestored(terminal);
  EXPECT_TRUE(fs::is_fifo(sandbox.Path("quorval.txt")));
}

namespace {

// What an earlier run, or someone else, may leave at the export path.
struct LeftAtTheExportPath {
  const char* name;
  void (*layOut)(const ProgramSandbox&);
};
void PrintTo(const LeftAtTheExportPath& left, std::ostream* out) { *out << left.name; }

const std::string UsersFile = "the user's own file\r\n";

void DanglingLink(const ProgramSandbox& sandbox) {
  fs::create_symlink(sandbox.Path("target"), sandbox.Path("quorval.txt"));
}

void LinkToAFileOfTheUser(const ProgramSandbox& sandbox) {
  sandbox.Write("target", UsersFile);
  fs::create_symlink(sandbox.Path("target"), sandbox.Path("quorval.txt"));
}

void Fifo(const ProgramSandbox& sandbox) {
  if (mkfifo(sandbox.Path("quorval.txt").c_str(), 0600) != 0) throw std::runtime_error("mkfifo");
}

class LeftAtTheExportPathTest : public testing::TestWithParam<LeftAtTheExportPath> {};

}  // namespace

// Whatever stands there is removed, never followed: the export then writes a
// file of its own, and what a link pointed to stays as it was.
TEST_P(LeftAtTheExportPathTest, IsRemovedAtStartAndTheExportWritesAFileOfItsOwn) {
  ProgramSandbox sandbox;
  sandbox.UseDocument(Document);
  GetParam().layOut(sandbox);
  const bool hadTarget = sandbox.Exists("target");
  PtyTerminal terminal(sandbox.Options());
  ASSERT_TRUE(terminal.WaitUntilIdle());
  EXPECT_FALSE(sandbox.Exists("quorval.txt"));

  terminal.Send(Keys::Enter);
  ASSERT_TRUE(terminal.WaitUntilIdle());
  terminal.Send(Keys::F5);
  ASSERT_TRUE(terminal.WaitForText("Writing the file")) << terminal.ScreenText();
  terminal.Send(Keys::Esc);
  ASSERT_TRUE(terminal.WaitUntilIdle());
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(sandbox.Path("quorval.txt"))));
  EXPECT_EQ(sandbox.Exists("target"), hadTarget);
  if (hadTarget) {
    EXPECT_EQ(sandbox.Read("target"), UsersFile);
  }
  terminal.Send(Keys::Esc);
  ASSERT_TRUE(terminal.WaitUntilIdle());
  terminal.Send(Keys::Esc);
  EXPECT_EQ(terminal.WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LeftAtTheExportPathTest,
    testing::Values(LeftAtTheExportPath{"DanglingLink", DanglingLink},
                    LeftAtTheExportPath{"LinkToAFileOfTheUser", LinkToAFileOfTheUser},
                    LeftAtTheExportPath{"Fifo", Fifo}),
    [](const testing::TestParamInfo<LeftAtTheExportPath>& left) { return left.param.name; });

namespace {

// A file of the user's, "target", beside the document, and the viewer in
// the section of its first entry, where a test plants a link at the export
// path while the program runs.
class PlantedWhileRunning : public testing::Test {
 protected:
  void SetUp() override {
    sandbox.UseDocument(Document);
    sandbox.Write("target", UsersFile);
    terminal = std::make_unique<PtyTerminal>(sandbox.Options());
    ASSERT_TRUE(terminal->WaitUntilIdle());
    terminal->Send(Keys::Enter);
    ASSERT_TRUE(terminal->WaitUntilIdle());
  }

  ProgramSandbox sandbox;
  std::unique_ptr<PtyTerminal> terminal;
};

}  // namespace

// A link put there while the program runs, to a file of the user's or to a
// name that does not exist yet: the export neither appends to the one nor
// creates the other.
TEST_F(PlantedWhileRunning, LinkPlantedAtTheExportPathWhileTheProgramRunsIsNeverWrittenThrough) {
  for (const std::string target : {"target", "created-through-the-link"}) {
    SCOPED_TRACE(target);
    fs::remove(sandbox.Path("quorval.txt"));
    fs::create_symlink(sandbox.Path(target), sandbox.Path("quorval.txt"));
    terminal->Send(Keys::F5);
    ASSERT_TRUE(terminal->WaitForText(ExportError)) << terminal->ScreenText();
    terminal->Send(Keys::Enter);
    ASSERT_TRUE(terminal->WaitUntilIdle());
    EXPECT_EQ(terminal->ScreenText().find(ExportError), std::string::npos);
  }
  EXPECT_EQ(sandbox.Read("target"), UsersFile);
  EXPECT_FALSE(sandbox.Exists("created-through-the-link"));
  terminal->Send(Keys::Esc);
  ASSERT_TRUE(terminal->WaitUntilIdle());
  terminal->Send(Keys::Esc);
  EXPECT_EQ(terminal->WaitForExit(), 0);
}

// A hard link put there while the program runs shares the file of another
// name: the block would land in it.
TEST_F(PlantedWhileRunning, HardLinkPlantedAtTheExportPathWhileTheProgramRunsIsNeverWrittenThrough) {
  fs::create_hard_link(sandbox.Path("target"), sandbox.Path("quorval.txt"));

  terminal->Send(Keys::F5);
  ASSERT_TRUE(terminal->WaitForText(ExportError)) << terminal->ScreenText();
  terminal->Send(Keys::Enter);
  ASSERT_TRUE(terminal->WaitUntilIdle());
  EXPECT_EQ(sandbox.Read("target"), UsersFile);
  terminal->Send(Keys::Esc);
  ASSERT_TRUE(terminal->WaitUntilIdle());
  terminal->Send(Keys::Esc);
  EXPECT_EQ(terminal->WaitForExit(), 0);
}

namespace {

const std::string AppendedLine = "appended by another process\r\n";

// Another process appending to the export file, one line a write, until it
// is killed.
pid_t StartAppender(const std::string& path) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int file = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0600);
  for (;;)
    if (write(file, AppendedLine.data(), AppendedLine.size()) < 0) _exit(1);
}

}  // namespace

// The block goes out in one write: another process appending to the same
// file at the same time cannot come between its lines.
TEST(ExportFault, AnotherProcessAppendingMeanwhileCannotSplitTheBlock) {
  ProgramSandbox sandbox;
  std::string document;
  for (int k = 1; k <= 35; ++k) document += "Title line " + std::to_string(k) + "\r\n";
  document += "1.1 A long section\r\n";
  for (int k = 1; k <= 400; ++k) document += "Line " + std::to_string(k) + " of the section.\r\n";
  sandbox.Write("k73qv.txt", document);
  PtyTerminal terminal(sandbox.Options());
  ASSERT_TRUE(terminal.WaitUntilIdle());
  terminal.Send(Keys::Enter);
  ASSERT_TRUE(terminal.WaitUntilIdle());

  const pid_t appender = StartAppender(sandbox.Path("quorval.txt"));
  ASSERT_GT(appender, 0);
  for (int wait = 0; wait < 500 && !sandbox.Exists("quorval.txt"); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  terminal.Send(Keys::F5);
  const bool shown = terminal.WaitForText("Writing the file");
  // In the pause: the block is written.
  const bool idle = terminal.WaitUntilIdle();
  kill(appender, SIGKILL);
  waitpid(appender, nullptr, 0);
  ASSERT_TRUE(shown && idle) << terminal.ScreenText();

  const std::string written = sandbox.Read("quorval.txt");
  const std::size_t start = written.find("\r\n\r\nTitle line 1\r\n");
  ASSERT_NE(start, std::string::npos);
  const std::size_t end = written.find("Line 400 of the section.\r\n\r\n[...]\r\n\r\n", start);
  ASSERT_NE(end, std::string::npos) << "the block is split";
  EXPECT_EQ(written.substr(start, end - start).find(AppendedLine), std::string::npos) << "the block is split";
  EXPECT_NE(written.find(AppendedLine), std::string::npos);
  terminal.Send(Keys::Esc);
  ASSERT_TRUE(terminal.WaitUntilIdle());
  terminal.Send(Keys::Esc);
  ASSERT_TRUE(terminal.WaitUntilIdle());
  terminal.Send(Keys::Esc);
  EXPECT_EQ(terminal.WaitForExit(), 0);
}

// Read whole, with the terminal raw and a blank screen, such a file took time
// with the square of its length. The colour line before the run still counts.
TEST(ConfigFault, LongRunOfNulBytesInTheConfigurationFileStillStartsTheViewer) {
  ProgramSandbox sandbox;
  sandbox.UseDocument(Document);
  sandbox.Write("quorval.cfg", "COLOR 112,31,78,32\r\n");
  fs::resize_file(sandbox.Path("quorval.cfg"), 256 << 20);
  PtyTerminal terminal(sandbox.Options());
  ASSERT_TRUE(terminal.WaitUntilIdle()) << terminal.ScreenText();
  EXPECT_NE(terminal.Row(1).find(ContentsTitle), std::string::npos);
  const CellColours title = terminal.ColoursAt(1, 1);
  EXPECT_EQ(title.foreground, 0);   // black
  EXPECT_EQ(title.background, 7);   // on light grey
  terminal.Send(Keys::Esc);
  EXPECT_EQ(terminal.WaitForExit(), 0);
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

void DirectoryAtTheOldExport(const ProgramSandbox& sandbox) {
  fs::create_directory(sandbox.Path("quorval.txt"));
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
        UncaughtFailure{"DirectoryStandingAtTheOldExport", false, DirectoryAtTheOldExport,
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
