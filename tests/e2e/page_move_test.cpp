// A page move writes only the cells that changed since the page before: the
// screen it leaves must be the one a full repaint draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/program_sandbox.h"
#include "tests/e2e/pty_terminal.h"

namespace {

// A title block, the 27 skipped lines, and a section of 100 lines, so that
// PgDn and PgUp move by whole pages and keep one record on the screen.
std::string LongSectionDocument() {
  std::string text;
  for (int line = 1; line <= 8; ++line) text += "Title line " + std::string(1, static_cast<char>('A' + line)) + "\r\n";
  for (int line = 1; line <= 27; ++line) text += "skipped\r\n";
  text += "1.0 FIRST\r\n1.1 Long section\r\n";
  for (int line = 1; line <= 100; ++line)
    text += "Line " + std::to_string(line) + " of the long section" + std::string(static_cast<size_t>(line % 40), '.') + "\r\n";
  text += "1.2 Next\r\nlast\r\n";
  return text;
}

// Each row as glyphs and colours (a blank's foreground does not show), and
// the cursor as the last row.
std::vector<std::string> Picture(const PtyTerminal& terminal) {
  std::vector<std::string> rows;
  for (int row = 1; row <= 25; ++row) {
    std::string text = terminal.Row(row) + "|";
    for (int column = 1; column <= 80; ++column) {
      const CellColours colours = terminal.ColoursAt(row, column);
      const char32_t glyph = terminal.CharAt(row, column);
      const bool blank = glyph == 0 || glyph == U' ';
      text += (blank ? std::string("-") : std::to_string(colours.foreground)) + "/" +
              std::to_string(colours.background) + " ";
    }
    rows.push_back(text);
  }
  rows.push_back(std::to_string(terminal.CursorRow()) + "," + std::to_string(terminal.CursorColumn()));
  return rows;
}

TEST(PageMoveEndToEnd, PgDnAndPgUpLeaveTheScreenAFullRepaintDraws) {
  ProgramSandbox sandbox;
  sandbox.Write("k73qv.txt", LongSectionDocument());
  PtyTerminal terminal(sandbox.Options());
  ASSERT_TRUE(terminal.WaitUntilIdle()) << terminal.ScreenText();
  for (const std::string& key : {Keys::Down, Keys::Enter}) {
    terminal.Send(key);
    ASSERT_TRUE(terminal.WaitUntilIdle()) << terminal.ScreenText();
  }
  ASSERT_EQ(terminal.Row(3), "Line 2 of the long section..") << terminal.ScreenText();

  for (const std::string& key : {Keys::PgDn, Keys::PgDn, Keys::PgUp}) {
    terminal.Send(key);
    ASSERT_TRUE(terminal.WaitUntilIdle()) << terminal.ScreenText();
    const std::vector<std::string> moved = Picture(terminal);
    // Back from a size too small, the program repaints every cell from its
    // screen memory.
    for (const int rows : {24, 25}) {
      terminal.Resize(rows, 80);
      ASSERT_TRUE(terminal.WaitUntilIdle()) << terminal.ScreenText();
    }
    const std::vector<std::string> repainted = Picture(terminal);
    for (size_t row = 0; row < moved.size(); ++row) EXPECT_EQ(moved[row], repainted[row]) << "row " << row + 1;
  }
  // The second PgDn showed records 45 to 67, the PgUp 23 to 45.
  EXPECT_EQ(terminal.Row(2), "Line 23 of the long section.......................");
  EXPECT_EQ(terminal.Row(24), "Line 45 of the long section.....");
}

}  // namespace
