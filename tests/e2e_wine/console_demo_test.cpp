// The Windows console device end to end: the Windows build's console demo
// under wine, in a pseudo-terminal read through libvterm, as a user of wine
// in a terminal sees it. Wine turns the console's cells into escape
// sequences and the terminal's keys into console key events, so this shows
// the device's output and its keys at work; conhost and Windows Terminal
// are not seen here.
#include <gtest/gtest.h>
#include <termios.h>

#include <memory>
#include <string>
#include <utility>

#include "tests/e2e/pty_terminal.h"

namespace {

constexpr int Black = 0, Red = 1, Blue = 4, Cyan = 6, LightGrey = 7, DarkGrey = 8, LightCyan = 14, White = 15;

const std::string BoxTop = "╔" + [] {
  std::string edge;
  for (int i = 0; i < 39; ++i) edge += "═";
  return edge;
}() + "╗";

class WineConsoleDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    PtyOptions options;
    options.argv = {WINE_RUN, WINE_PREFIX, WINDOWS_CONSOLE_DEMO};
    options.underWine = true;
    terminal = std::make_unique<PtyTerminal>(options);
    ASSERT_TRUE(terminal->WaitForText("Command 0", 10000)) << terminal->ScreenText();
    ASSERT_TRUE(terminal->WaitUntilIdle()) << terminal->ScreenText();
  }

  void TearDown() override {
    if (terminal->Running()) terminal->Signal(SIGKILL);
  }

  // Keys typed ahead are dropped: each waits for the program to settle.
  void Press(const std::string& key) {
    terminal->Send(key);
    ASSERT_TRUE(terminal->WaitUntilIdle()) << terminal->ScreenText();
  }

  void ExpectColours(int row, int column, int foreground, int background) {
    const CellColours colours = terminal->ColoursAt(row, column);
    EXPECT_EQ(colours.foreground, foreground) << row << "," << column;
    EXPECT_EQ(colours.background, background) << row << "," << column;
  }

  std::unique_ptr<PtyTerminal> terminal;
};

TEST_F(WineConsoleDemo, TheScreenShowsInItsCharactersAndColours) {
  EXPECT_EQ(terminal->Row(1), "  Console demo");
  EXPECT_EQ(terminal->Row(2), "Line 1");
  EXPECT_EQ(terminal->Row(5), "Line 4" + std::string(23, ' ') + BoxTop);
  EXPECT_EQ(terminal->Row(7), "Line 6" + std::string(23, ' ') + "║  Кириллица" + std::string(28, ' ') + "║");
  // Every control byte of the text shows as the PC's glyph, none acts.
  EXPECT_EQ(terminal->Row(20), "Line 19  ←]0;pwned•←]52;c;aGVsbG8=•←[2J←[31mred♪◙◘←c←[?1049l ⌂!");
  EXPECT_EQ(terminal->Row(25), "Esc Quit  Down Up Scroll   Command 0");
  ExpectColours(1, 3, Black, Cyan);
  ExpectColours(2, 1, LightCyan, Blue);
  ExpectColours(5, 30, White, Red);
  ExpectColours(7, 33, White, Red);
  // The shadow, dark grey on black.
  ExpectColours(6, 71, DarkGrey, Black);
  ExpectColours(11, 32, DarkGrey, Black);
  ExpectColours(11, 31, LightCyan, Blue);
  EXPECT_TRUE(terminal->CursorVisible());
  EXPECT_EQ(terminal->CursorRow(), 7);
  EXPECT_EQ(terminal->CursorColumn(), 33);
}

TEST_F(WineConsoleDemo, KeysFromTheTerminalArriveAsCommands) {
  const std::pair<std::string, std::string> keys[] = {
      {Keys::F1, "59"},        {Keys::F10, "68"},       {"\x1b[23~", "133"},  // F11
      {Keys::ShiftIns, "82"},  {Keys::CtrlHome, "119"}, {Keys::PgDn, "81"},
      {"\x1B\xD1\x86", "63"},  // Alt+ц is Alt+W, which acts as F5
      {"w", "63"},             {Keys::Backspace, "8"},  {"\x19", "25"},       // Ctrl+Y
  };
  for (const auto& [bytes, code] : keys) {
    Press(bytes);
    EXPECT_EQ(terminal->Row(25), "Esc Quit  Down Up Scroll   Command " + code) << code;
  }
  // Keys that are no commands leave the last one shown; Down scrolls.
  Press("ж");
  Press("a");
  EXPECT_EQ(terminal->Row(25), "Esc Quit  Down Up Scroll   Command 25");
  Press(Keys::Down);
  EXPECT_EQ(terminal->Row(2), "Line 2");
  EXPECT_EQ(terminal->Row(24), "Line 24");
  EXPECT_EQ(terminal->Row(25), "Esc Quit  Down Up Scroll   Command 80");
  ExpectColours(24, 1, LightCyan, Blue);
}

TEST_F(WineConsoleDemo, CharactersThatArriveTogetherAreAPasteAndCtrlCIsNoWayOut) {
  Press(Keys::F1);
  // As a terminal's paste comes, in one write: three w would be three F5.
  Press("www");
  EXPECT_EQ(terminal->Row(25), "Esc Quit  Down Up Scroll   Command 59");
  Press("w");
  EXPECT_EQ(terminal->Row(25), "Esc Quit  Down Up Scroll   Command 63");
  // Wine makes the terminal's Ctrl+C a control event, which must not end
  // the program.
  Press("\x03");
  Press(Keys::F10);
  EXPECT_TRUE(terminal->Running());
  EXPECT_EQ(terminal->Row(25), "Esc Quit  Down Up Scroll   Command 68");
}

TEST_F(WineConsoleDemo, EscLeavesTheExitScreenAndStatusZero) {
  Press(Keys::Down);
  terminal->Send(Keys::Esc);
  EXPECT_EQ(terminal->WaitForExit(10000), 0);
  EXPECT_EQ(terminal->Row(1), "Console demo ended");
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(terminal->Row(row), "") << row;
  ExpectColours(1, 1, LightGrey, Black);
  EXPECT_EQ(terminal->CursorRow(), 2);
  EXPECT_EQ(terminal->CursorColumn(), 1);
  EXPECT_TRUE(terminal->CursorVisible());
}

TEST_F(WineConsoleDemo, AltXActsAsEsc) {
  terminal->Send(Keys::AltX);
  EXPECT_EQ(terminal->WaitForExit(10000), 0);
  EXPECT_EQ(terminal->Row(1), "Console demo ended");
}

}  // namespace
