// The viewer as a user meets it: the real program in a pseudo-terminal, from
// the start through the contents and a section to the exit screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/e2e/program_sandbox.h"
#include "tests/e2e/pty_terminal.h"
#include "tests/emulator/emulated_screen.h"

namespace {

namespace fs = std::filesystem;

const std::string ExitTitleRow = "       Quorvalent K73 Viewer v.0.01 alpha";
const std::string ExitCreditRow = "  Made by the quorval team for the K73 readers";

// Palette indices of the PC colours that the tests look for.
constexpr int Black = 0, Red = 1, Green = 2, Blue = 4, Cyan = 6, LightGrey = 7;
constexpr int Yellow = 11, White = 15;

class ViewerEndToEnd : public ::testing::Test {
 protected:
  void Start(const PtyOptions& options) {
    terminal = std::make_unique<PtyTerminal>(options);
    ASSERT_TRUE(terminal->WaitUntilIdle()) << terminal->ScreenText();
  }
  void Start() { Start(sandbox.Options()); }

  // Keys typed ahead are dropped: each one waits for the program to settle.
  // A lone Esc is a key only once the program has waited in vain for the
  // rest of a sequence, in poll, as if idle: give it the text it brings.
  void Press(const std::string& key, const std::string& awaited = "") {
    terminal->Send(key);
    if (!awaited.empty()) {
      ASSERT_TRUE(terminal->WaitForText(awaited)) << terminal->ScreenText();
    }
    ASSERT_TRUE(terminal->WaitUntilIdle()) << terminal->ScreenText();
  }

  // The last key, which ends the program: the two lines on the cleared
  // normal screen, light grey on black, and the prompt's place below them.
  void PressForExitScreen(const std::string& key) {
    terminal->Send(key);
    ASSERT_EQ(terminal->WaitForExit(), 0) << terminal->ScreenText();
    EXPECT_FALSE(terminal->OnAlternateScreen());
    EXPECT_EQ(terminal->ScreenText(), ExitTitleRow + "\n" + ExitCreditRow + "\n" + std::string(23, '\n'));
    for (const auto& [row, column] : {std::pair{1, 8}, std::pair{2, 3}}) {
      const CellColours colours = terminal->ColoursAt(row, column);
      EXPECT_EQ(colours.foreground, LightGrey) << row;
      EXPECT_EQ(colours.background, Black) << row;
    }
    EXPECT_EQ(terminal->CursorRow(), 3);
    EXPECT_EQ(terminal->CursorColumn(), 1);
    EXPECT_TRUE(terminal->CursorVisible());
  }

  void ExpectContentsWithCursorAt(int row, const std::string& entry) {
    EXPECT_EQ(terminal->Row(1).rfind("Policy Viewer: CONTENTS", 0), 0u) << terminal->Row(1);
    EXPECT_EQ(terminal->Row(row).rfind(entry, 0), 0u) << terminal->ScreenText();
    EXPECT_EQ(terminal->CursorRow(), row);
    EXPECT_EQ(terminal->CursorColumn(), 1);
  }

  // The contents screen but the free-memory figure (columns 62-74 of the
  // title row, all ASCII there), which follows the system's memory.
  std::string ContentsScreen() const {
    const std::string title = terminal->Row(1);
    std::string text = title.substr(0, 61) + "|" + title.substr(std::min<size_t>(title.size(), 74)) + "\n";
    for (int row = 2; row <= 25; ++row) text += terminal->Row(row) + "\n";
    return text;
  }

  ProgramSandbox sandbox;
  std::unique_ptr<PtyTerminal> terminal;
};

TEST_F(ViewerEndToEnd, SectionClosesBackToTheSamePlaceAndTheContentsLeaveToTheExitScreen) {
  sandbox.UseDocument("viewer/k73qv.txt");
  // A shell line before the program: the exit screen clears it away.
  PtyOptions options = sandbox.Options();
  options.argv = {"/bin/sh", "-c", "echo shell line; exec \"$0\"", sandbox.Program()};
  Start(options);
  EXPECT_TRUE(terminal->OnAlternateScreen());
  // Record 11, the first entry, under the cursor.
  ExpectContentsWithCursorAt(12, "1.0");

  // The last page, cursor on the entry above the last one.
  Press(Keys::PgDn);
  Press(Keys::Up);
  ExpectContentsWithCursorAt(23, "   4.5");
  const std::string contents = ContentsScreen();

  Press(Keys::Enter);
  EXPECT_EQ(terminal->Row(1).rfind("4.5 НАРУШЕНИЕ ВИДА 5", 0), 0u) << terminal->Row(1);
  EXPECT_EQ(terminal->Row(2), "ТЕКСТ РАЗДЕЛА 4.5, СТРОКА 1.");
  EXPECT_EQ(terminal->CursorRow(), 2);
  Press(Keys::Esc, "Policy Viewer: CONTENTS");
  EXPECT_EQ(ContentsScreen(), contents);
  ExpectContentsWithCursorAt(23, "   4.5");

  // F10 closes a section, and only in the contents leaves the program.
  Press(Keys::Enter);
  EXPECT_EQ(terminal->Row(1).rfind("4.5 ", 0), 0u) << terminal->Row(1);
  Press(Keys::F10);
  EXPECT_EQ(ContentsScreen(), contents);
  PressForExitScreen(Keys::F10);
}

TEST_F(ViewerEndToEnd, MissingDocumentShowsTheLoadErrorThenTheExitScreen) {
  sandbox.Write("quorval.cfg", "COLOR 112,31,78,32\r\n");
  Start();
  // The frame under the box was drawn before the configuration was read.
  EXPECT_EQ(terminal->Row(1).rfind("Policy Viewer: LOADING...", 0), 0u) << terminal->Row(1);
  EXPECT_EQ(terminal->ColoursAt(1, 1).foreground, Black);
  EXPECT_EQ(terminal->ColoursAt(1, 1).background, Cyan);
  const std::string screen = terminal->ScreenText();
  EXPECT_NE(screen.find("Can't read the file"), std::string::npos) << screen;
  EXPECT_NE(screen.find("k73qv.txt"), std::string::npos) << screen;
  PressForExitScreen(Keys::Enter);
}

TEST_F(ViewerEndToEnd, TheLoadingScreenIsShownWhileTheDocumentIsRead) {
  sandbox.UseDocument("viewer/k73qv.txt");
  sandbox.Write("quorval.cfg", "COLOR 112,31,78,32\r\n");
  Start();
  ExpectContentsWithCursorAt(12, "1.0");
  // The terminal as it stood once the load box was written.
  const std::string& output = terminal->Output();
  const std::string boxText = "Reading the file";
  const size_t box = output.find(boxText);
  ASSERT_NE(box, std::string::npos) << "the load box never reached the terminal";
  EmulatedScreen loading(25, 80);
  loading.Feed(output.substr(0, box + boxText.size()));
  EXPECT_EQ(loading.Row(1).rfind("Policy Viewer: LOADING...", 0), 0u) << loading.Row(1);
  EXPECT_EQ(loading.Colours(1, 1).foreground, Black);
  EXPECT_EQ(loading.Colours(1, 1).background, Cyan);
  PressForExitScreen(Keys::Esc);
}

TEST_F(ViewerEndToEnd, OldExportBesideTheProgramIsGoneAtStartAndOneInTheCurrentDirectoryStays) {
  sandbox.UseDocument("viewer/k73qv.txt");
  sandbox.Write("quorval.txt", "exported by an earlier run\r\n");
  fs::create_directory(sandbox.Path("elsewhere"));
  sandbox.Write("elsewhere/quorval.txt", "not ours\r\n");
  PtyOptions options = sandbox.Options();
  options.directory = sandbox.Path("elsewhere");
  Start(options);
  ExpectContentsWithCursorAt(12, "1.0");
  EXPECT_FALSE(sandbox.Exists("quorval.txt"));
  EXPECT_EQ(sandbox.Read("elsewhere/quorval.txt"), "not ours\r\n");
  PressForExitScreen(Keys::Esc);
}

TEST_F(ViewerEndToEnd, ProgramStartedThroughALinkTakesItsFilesFromItsRealDirectory) {
  sandbox.UseDocument("viewer/k73qv.txt");
  fs::create_directory(sandbox.Path("bin"));
  fs::create_symlink("../quorval", sandbox.Path("bin/quorval"));
  PtyOptions options = sandbox.Options();
  options.argv = {sandbox.Path("bin/quorval")};
  options.directory = sandbox.Path("bin");
  Start(options);
  ExpectContentsWithCursorAt(12, "1.0");
}

TEST_F(ViewerEndToEnd, DevelopmentMarkerInThePathTakesTheFilesFromTheCurrentDirectory) {
  sandbox.UseDocument("viewer/k73qv.txt");
  fs::create_directory(sandbox.Path("build-QDE"));
  fs::copy_file(sandbox.Program(), sandbox.Path("build-QDE/quorval"));
  sandbox.Write("quorval.txt", "exported by an earlier run\r\n");
  sandbox.Write("build-QDE/quorval.txt", "beside the program\r\n");
  PtyOptions options = sandbox.Options();
  options.argv = {sandbox.Path("build-QDE/quorval")};
  Start(options);
  ExpectContentsWithCursorAt(12, "1.0");
  EXPECT_FALSE(sandbox.Exists("quorval.txt"));
  EXPECT_TRUE(sandbox.Exists("build-QDE/quorval.txt"));
}

// Only a whole directory name is the marker: inside a longer name it moved
// the files to the current directory, whose export file the start deleted.
TEST_F(ViewerEndToEnd, MarkerLettersInsideALongerDirectoryNameLeaveTheCurrentDirectoryAlone) {
  for (const std::string name : {"SQDEMO", "QDE-build"}) {
    SCOPED_TRACE(name);
    fs::create_directory(sandbox.Path(name));
    fs::copy_file(sandbox.Program(), sandbox.Path(name + "/quorval"));
    fs::copy_file(FixturePath("viewer/k73qv.txt"), sandbox.Path(name + "/k73qv.txt"));
    sandbox.Write("quorval.txt", "the user's own file\r\n");
    PtyOptions options = sandbox.Options();
    options.argv = {sandbox.Path(name + "/quorval")};
    Start(options);
    ExpectContentsWithCursorAt(12, "1.0");
    EXPECT_EQ(sandbox.Read("quorval.txt"), "the user's own file\r\n");
    PressForExitScreen(Keys::Esc);
  }
}

TEST_F(ViewerEndToEnd, ConfiguredColoursReachTheTerminal) {
  sandbox.UseDocument("viewer/k73qv.txt");
  // Title row black on light grey, text white on blue, the entry that opens
  // yellow on red, key labels black on green.
  sandbox.Write("quorval.cfg", "; the colours of the tests\r\nCOLOR 112,31,78,32\r\n");
  Start();
  struct Cell {
    int row, column, foreground, background;
  };
  // Row 12 holds a top-level entry that does not open: plain text colours.
  // Only cells that show a character: the pen of a blank cell is free.
  const Cell before[] = {{1, 1, Black, LightGrey}, {12, 1, White, Blue}, {25, 1, LightGrey, Black},
                         {25, 2, Black, Green}};
  for (const Cell& cell : before) {
    const CellColours colours = terminal->ColoursAt(cell.row, cell.column);
    EXPECT_EQ(colours.foreground, cell.foreground) << cell.row << "," << cell.column;
    EXPECT_EQ(colours.background, cell.background) << cell.row << "," << cell.column;
  }
  Press(Keys::Down);
  for (const Cell& cell : {Cell{13, 4, Yellow, Red}, Cell{12, 1, White, Blue}}) {
    const CellColours colours = terminal->ColoursAt(cell.row, cell.column);
    EXPECT_EQ(colours.foreground, cell.foreground) << cell.row;
    EXPECT_EQ(colours.background, cell.background) << cell.row;
  }
}

TEST_F(ViewerEndToEnd, OptionsPrintAndExitAndOtherArgumentsAreRefused) {
  struct Case {
    const char* argument;
    int status;
    const char* shown;
  };
  for (const Case& c : {Case{"--help", 0, "usage: quorval"}, Case{"--version", 0, "quorval 0."},
                        Case{"-h", 2, "usage: quorval"}, Case{"--", 2, "usage: quorval"}}) {
    PtyOptions options = sandbox.Options();
    options.argv.push_back(c.argument);
    PtyTerminal run(options);
    EXPECT_EQ(run.WaitForExit(), c.status) << c.argument;
    EXPECT_FALSE(run.OnAlternateScreen()) << c.argument;
    EXPECT_NE(run.ScreenText().find(c.shown), std::string::npos) << c.argument << "\n" << run.ScreenText();
  }
}

}  // namespace
