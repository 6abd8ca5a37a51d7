// The presenter's part that needs no console: the changed spans of the rows
// and the console cells of a span.
#include <gtest/gtest.h>

#include <cstring>

#include "screen/windows/console.h"

namespace {

// Checks which parts of the screen the console presenter would send and what cells it would send
// for them, without a console. The tests write straight into the shared ScreenMemory, then ask
// ChangedSpans to compare it with the presenter's own copy, or SpanCells to turn a span into
// console cells. As ScreenMemory outlives a test, those that use it fill it first.
void FillScreen(uint8_t character, uint8_t attr) {
  // A cell is two bytes, the character at the even offset and its attribute after it.
  for (int offset = 0; offset < ScreenBytes; offset += 2) {
    ScreenMemory[offset] = character;
    ScreenMemory[offset + 1] = attr;
  }
}

// A presenter that has sent the screen memory as it is now.
ConsolePresenter SentAsNow() {
  ConsolePresenter presenter;
  ResetPresenter(presenter, 0, 0, ScreenRows, ScreenColumns);
  // The copy and the row flags have to agree: together they say that the window already shows the
  // present screen, so that only later writes count as changes.
  std::memcpy(presenter.sent, ScreenMemory, ScreenBytes);
  for (bool& known : presenter.rowKnown) known = true;
  return presenter;
}

TEST(ConsoleOutput, AFreshWindowIsSentWholeRowByRow) {
  FillScreen(' ', 0x1B);
  ConsolePresenter presenter;
  // The window is larger than the screen, 30 rows by 100 columns, yet the spans must stop at
  // ScreenRows and ScreenColumns.
  ResetPresenter(presenter, 0, 0, 30, 100);
  const std::vector<RowSpan> spans = ChangedSpans(presenter);
  ASSERT_EQ(spans.size(), static_cast<size_t>(ScreenRows));
  for (int row = 1; row <= ScreenRows; ++row) {
    EXPECT_EQ(spans[static_cast<size_t>(row - 1)].row, row);
    EXPECT_EQ(spans[static_cast<size_t>(row - 1)].first, 1);
    EXPECT_EQ(spans[static_cast<size_t>(row - 1)].last, ScreenColumns);
  }
}

TEST(ConsoleOutput, OnlyTheChangedSpanOfAChangedRowIsSent) {
  FillScreen(' ', 0x1B);
  ConsolePresenter presenter = SentAsNow();
  EXPECT_TRUE(ChangedSpans(presenter).empty());

  ScreenMemory[CellOffset(3, 10)] = 'x';
  // The attribute byte alone counts as a change. The row gets one span from its first to its last
  // changed cell, 10 to 20, with the unchanged cells between them.
  ScreenMemory[CellOffset(3, 20) + 1] = 0x30;  // only the colour changes
  ScreenMemory[CellOffset(25, 80)] = 'z';
  const std::vector<RowSpan> spans = ChangedSpans(presenter);
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(spans[0].row, 3);
  EXPECT_EQ(spans[0].first, 10);
  EXPECT_EQ(spans[0].last, 20);
  EXPECT_EQ(spans[1].row, 25);
  EXPECT_EQ(spans[1].first, 80);
  EXPECT_EQ(spans[1].last, 80);
}

TEST(ConsoleOutput, CellsAreTheGlyphsNeverAControlWithTheAttributeAsItIs) {
  FillScreen(' ', 0x07);
  const uint8_t characters[] = {0x00, 0x01, 0x07, 0x0A, 0x0D, 0x1B, 0x7F, 'A', 0x86, 0xB0, 0xC9, 0xFC, 0xFF};
  const wchar_t glyphs[] = {L' ', L'☺', L'•', L'◙', L'♪', L'←', L'⌂', L'A', L'Ж', L'░', L'╔', L'№', L' '};
  const uint8_t attrs[] = {0x07, 0x1B, 0x1E, 0x30, 0x4F, 0x70, 0x8F, 0xFF, 0x3E, 0x3F, 0x0F, 0x08, 0x9F};
  // The three arrays run in step: entry i goes to column 2 + i, so 13 entries fill columns 2 to
  // 14, the span asked for below.
  for (int i = 0; i < 13; ++i) {
    ScreenMemory[CellOffset(5, 2 + i)] = characters[i];
    ScreenMemory[CellOffset(5, 2 + i) + 1] = attrs[i];
  }
  std::vector<CHAR_INFO> cells;
  SpanCells(RowSpan{5, 2, 14}, cells);
  ASSERT_EQ(cells.size(), 13u);
  for (size_t i = 0; i < cells.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cells[i].Char.UnicodeChar, glyphs[i]);
    // A control character such as 0x0A could move the console's cursor instead of being drawn, so
    // each cell must hold a printable glyph.
    EXPECT_GE(cells[i].Char.UnicodeChar, 0x20);
    // The blink bit stays: the console shows it as a bright background.
    EXPECT_EQ(cells[i].Attributes, attrs[i]);
  }
}

TEST(ConsoleOutput, TheCursorIsABlockOrAnUnderline) {
  EXPECT_EQ(CursorSize(CursorState{1, 1, true, 0, 7}), 100u);
  EXPECT_EQ(CursorSize(CursorState{1, 1, true, 6, 7}), 25u);    // the browser's
  EXPECT_EQ(CursorSize(CursorState{1, 1, true, 12, 13}), 25u);  // the line editor's
}

}  // namespace
