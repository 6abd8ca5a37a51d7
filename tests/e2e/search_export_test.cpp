// The string search and the section export through a real terminal: keys
// typed as xterm sends them, UTF-8 text, the export file on disk, and the
// search text kept from one run to the next.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e/press.h"
#include "tests/e2e/program_sandbox.h"
#include "tests/e2e/pty_terminal.h"

namespace {

namespace fs = std::filesystem;

// The viewer's fixture document: contents rows 11 to 38; only section 3.0
// (row 31) has a line 30, and 4.1 (row 33) is the block of the expected file.
const std::string Document = "viewer/k73qv.txt";
const std::string ExpectedBlock = "search/export-4.1-expected.txt";

int64_t Milliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Every key waits for the program to wait for it: keys typed ahead are dropped.
// Types UTF-8 text one character at a time.
void Type(PtyTerminal& terminal, const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = 1;
    while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
      ++length;
    Press(terminal, text.substr(at, length));
    at += length;
  }
}

// The export's box stays for its pause, in which the program also sits in
// poll: idle is not enough to know that it has gone.
bool WaitUntilGone(PtyTerminal& terminal, const std::string& text, int timeoutMs = 5000) {
  const int64_t deadline = Milliseconds() + timeoutMs;
  while (terminal.ScreenText().find(text) != std::string::npos) {
    if (Milliseconds() >= deadline) return false;
    terminal.WaitUntilIdle(50);
  }
  return terminal.WaitUntilIdle();
}

void Export(PtyTerminal& terminal) {
  terminal.Send(Keys::F5);
  ASSERT_TRUE(terminal.WaitForText("Writing the file"));
  ASSERT_TRUE(WaitUntilGone(terminal, "Writing the file"));
}

// From the contents as they start: the last entry, up to 4.1, open it.
void OpenSection41(PtyTerminal& terminal) {
  Press(terminal, Keys::End);
  for (int up = 0; up < 5; ++up) Press(terminal, Keys::Up);
  Press(terminal, Keys::Enter);
  ASSERT_EQ(terminal.Row(1).rfind("4.1 НАРУШЕНИЕ ВИДА 1", 0), 0u) << terminal.Row(1);
}

std::string ExpectedExport() {
  std::ifstream file(FixturePath(ExpectedBlock), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A lone Esc is a key only once the terminal's escape time has passed, and
// the program sits in poll meanwhile: wait for what it does, not for idle.
void QuitFromContents(PtyTerminal& terminal) {
  ASSERT_TRUE(terminal.WaitUntilIdle());
  terminal.Send(Keys::Esc);
  EXPECT_EQ(terminal.WaitForExit(), 0);
}

void QuitFromSection(PtyTerminal& terminal) {
  ASSERT_TRUE(terminal.WaitUntilIdle());
  terminal.Send(Keys::Esc);
  ASSERT_TRUE(terminal.WaitForText("Policy Viewer: CONTENTS"));
  QuitFromContents(terminal);
}

TEST(SearchExportEndToEnd, F7WithCyrillicTypedInUtf8FindsItInASectionOfTheContents) {
  ProgramSandbox sandbox;
  sandbox.UseDocument(Document);
  PtyTerminal terminal(sandbox.Options());
  Press(terminal, Keys::F7);
  ASSERT_TRUE(terminal.WaitForText("Search for the string"));
  Type(terminal, "сТРОКА 30");
  EXPECT_NE(terminal.Row(9).find("сТРОКА 30"), std::string::npos) << terminal.Row(9);
  Press(terminal, Keys::Enter);

  // The match lies in the text of 3.0: the last page, the cursor on that
  // entry at column 8.
  EXPECT_EQ(terminal.Row(17), "3.0. УСТАВ");
  EXPECT_EQ(terminal.CursorRow(), 17);
  EXPECT_EQ(terminal.CursorColumn(), 8);
  EXPECT_EQ(terminal.Row(1).substr(terminal.Row(1).size() - 3), "82%");
  EXPECT_EQ(terminal.ScreenText().find("Search for the string"), std::string::npos);
  QuitFromContents(terminal);
}

TEST(SearchExportEndToEnd, TheSearchTextOfOneRunIsOfferedInThePromptOfTheNext) {
  ProgramSandbox sandbox;
  sandbox.UseDocument(Document);
  {
    PtyTerminal first(sandbox.Options());
    Press(first, Keys::F7);
    Type(first, "Строка 30");
    first.Send(Keys::Esc);  // kept without a search
    ASSERT_TRUE(WaitUntilGone(first, "Search for the string"));
    QuitFromContents(first);
  }
  PtyTerminal second(sandbox.Options());
  Press(second, Keys::F7);
  ASSERT_TRUE(second.WaitForText("Search for the string"));
  EXPECT_NE(second.Row(9).find("║ Строка 30 "), std::string::npos) << second.Row(9);
  EXPECT_EQ(second.CursorRow(), 9);
  EXPECT_EQ(second.CursorColumn(), 9);
  Press(second, Keys::Enter);
  EXPECT_EQ(second.CursorRow(), 17);
  EXPECT_EQ(second.CursorColumn(), 8);
  QuitFromContents(second);
}

TEST(SearchExportEndToEnd, F5AppendsTheBlockAndTwiceGivesTwoIdenticalBlocks) {
  ProgramSandbox sandbox;
  sandbox.UseDocument(Document);
  sandbox.Write("quorval.txt", "from an earlier run\r\n");
  PtyTerminal terminal(sandbox.Options());
  OpenSection41(terminal);
  const std::string section = terminal.ScreenText();

  Export(terminal);
  EXPECT_EQ(sandbox.Read("quorval.txt"), ExpectedExport());
  EXPECT_EQ(terminal.ScreenText(), section);
  Export(terminal);
  EXPECT_EQ(sandbox.Read("quorval.txt"), ExpectedExport() + ExpectedExport());
  EXPECT_EQ(terminal.ScreenText(), section);
  QuitFromSection(terminal);
}

TEST(SearchExportEndToEnd, AKeyDuringTheExportPauseEndsItAndIsNotACommand) {
  ProgramSandbox sandbox;
  sandbox.UseDocument(Document);
  PtyTerminal terminal(sandbox.Options());
  OpenSection41(terminal);
  const std::string section = terminal.ScreenText();

  terminal.Send(Keys::F5);
  ASSERT_TRUE(terminal.WaitForText("Writing the file"));
  const int64_t shown = Milliseconds();
  terminal.Send(Keys::Esc);
  ASSERT_TRUE(WaitUntilGone(terminal, "Writing the file"));
  EXPECT_LT(Milliseconds() - shown, 700);
  // Esc would have closed the section.
  EXPECT_EQ(terminal.ScreenText(), section);
  EXPECT_EQ(sandbox.Read("quorval.txt"), ExpectedExport());
  QuitFromSection(terminal);
}

TEST(SearchExportEndToEnd, AKeyInTheWriteOfF5ActsOnceTheExportAndItsPauseAreOver) {
  // Down moves to the section's second line; a lone Esc, which becomes a key
  // only during the pause, goes back to the contents.
  for (const auto& [key, shows] : {std::pair<std::string, std::string>{Keys::Down, "4.1 НАРУШЕНИЕ"},
                                   {Keys::Esc, "Policy Viewer: CONTENTS"}}) {
    SCOPED_TRACE(key == Keys::Esc ? "Esc" : "Down");
    ProgramSandbox sandbox;
    sandbox.UseDocument(Document);
    PtyTerminal terminal(sandbox.Options());
    OpenSection41(terminal);

    terminal.Send(Keys::F5 + key);
    ASSERT_TRUE(terminal.WaitForText("Writing the file"));
    const int64_t shown = Milliseconds();
    ASSERT_TRUE(WaitUntilGone(terminal, "Writing the file"));
    EXPECT_GT(Milliseconds() - shown, 500) << "the key ended the pause";
    EXPECT_EQ(sandbox.Read("quorval.txt"), ExpectedExport());
    EXPECT_EQ(terminal.Row(1).rfind(shows, 0), 0u) << terminal.Row(1);
    if (key == Keys::Down) {
      EXPECT_EQ(terminal.CursorRow(), 3);
    }
  }
}

// Obstacles put at the export file's name while the program runs.
TEST(SearchExportEndToEnd, AnExportThatCannotBeWrittenShowsTheErrorBoxAndLeavesWhatWasThere) {
  struct Fault {
    const char* name;
    std::function<void(const ProgramSandbox&)> arrange;
    std::function<void(const ProgramSandbox&)> expectLeft;
  };
  const std::vector<Fault> faults = {
      {"a directory where the export file should be",
       [](const ProgramSandbox& sandbox) {
         fs::create_directory(sandbox.Path("quorval.txt"));
         sandbox.Write("quorval.txt/kept", "kept");
       },
       [](const ProgramSandbox& sandbox) {
         EXPECT_TRUE(fs::is_directory(sandbox.Path("quorval.txt")));
         EXPECT_EQ(sandbox.Read("quorval.txt/kept"), "kept");
       }},
      {"a link at the export path, to a full disk",
       [](const ProgramSandbox& sandbox) { fs::create_symlink("/dev/full", sandbox.Path("quorval.txt")); },
       [](const ProgramSandbox& sandbox) {
         EXPECT_TRUE(fs::is_symlink(sandbox.Path("quorval.txt")));
         EXPECT_EQ(fs::read_symlink(sandbox.Path("quorval.txt")), "/dev/full");
       }},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.name);
    ProgramSandbox sandbox;
    sandbox.UseDocument(Document);
    PtyTerminal terminal(sandbox.Options());
    OpenSection41(terminal);
    // Once the program runs: the start removes what stands at the name, or
    // stops at a directory.
    fault.arrange(sandbox);
    const std::string section = terminal.ScreenText();

    terminal.Send(Keys::F5);
    ASSERT_TRUE(terminal.WaitForText("Can't writing the file"));
    EXPECT_NE(terminal.Row(11).find(" Copy "), std::string::npos) << terminal.ScreenText();
    EXPECT_NE(terminal.Row(12).find("Can't writing the file"), std::string::npos);
    EXPECT_NE(terminal.Row(13).find("quorval.txt"), std::string::npos) << terminal.ScreenText();
    Press(terminal, Keys::Enter);
    EXPECT_EQ(terminal.ScreenText(), section);
    fault.expectLeft(sandbox);

    // The next export tries again, and finds the way clear.
    fs::remove_all(sandbox.Path("quorval.txt"));
    Export(terminal);
    EXPECT_EQ(sandbox.Read("quorval.txt"), ExpectedExport());
    QuitFromSection(terminal);
  }
}

}  // namespace
