/*
 * Checks saving, restoring, painting and scrolling of rectangles on an 80 by 25 text screen whose
 * cells are a character byte followed by an attribute byte. The tests fill ScreenMemory with known
 * cells, run an operation and compare the cells with a snapshot or a listed result. SaveRect and
 * RestoreRect meet only in the caller's buffer: four head bytes (width, height, top row less one,
 * left column less one), then the cells row by row. Rows and columns count from 1, which leaves
 * row 0 free to tell a restore to use the saved place.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fake/fake_device.h"
#include "screen/screen.h"

namespace {

class ScreenRectsTest : public ::testing::Test {
 protected:
  // The screen is global and outlives a test, so cells drawn by one test would otherwise still
  // stand in the next.
  void SetUp() override { FakeReset(); }
};

// Every cell different: the character names its column, the attribute its
// row, so that a cell copied to a wrong place shows.
uint8_t PatternChar(int row, int column) { return static_cast<uint8_t>(0x20 + (row * 7 + column) % 200); }
// Characters alone repeat between rows: row 1 column 8 and row 2 column 1 both give 15 before the
// offset. The attribute tells such cells apart, and within one row the 80 characters differ
// because the cycle is 200 long.
uint8_t PatternAttr(int row, int) { return static_cast<uint8_t>(row); }

// Writes the bytes straight into ScreenMemory, so the starting picture does not depend on the
// drawing functions under test.
void FillWithPattern() {
  for (int row = 1; row <= ScreenRows; ++row)
    for (int column = 1; column <= ScreenColumns; ++column) {
      ScreenMemory[CellOffset(row, column)] = PatternChar(row, column);
      ScreenMemory[CellOffset(row, column) + 1] = PatternAttr(row, column);
    }
}

// Returns a copy, so later drawing does not alter what was recorded.
std::vector<uint8_t> Snapshot() { return std::vector<uint8_t>(ScreenMemory, ScreenMemory + ScreenBytes); }

// Row 1 holds 'A' and row 25 holds 'Y', so after a vertical scroll the letter in a row tells which
// row it came from. Attribute 0x1B differs from the fill attribute the scroll test passes.
void FillRowsWithLetters() {
  for (int row = 1; row <= ScreenRows; ++row)
    for (int column = 1; column <= ScreenColumns; ++column) {
      ScreenMemory[CellOffset(row, column)] = static_cast<uint8_t>('A' + row - 1);
      ScreenMemory[CellOffset(row, column) + 1] = 0x1B;
    }
}

// Changes every cell of the screen, so that a restore must bring them back.
void DrawOver() {
  DrawBox(3, 5, 23, 76, 48, 10);
  DrawBox(4, 6, 22, 75, 48, 2);
  PlaceCursor(10, 10);
  PutText("drawn over", 0x4F);
  PaintRect(1, 1, 25, 80, 0x0107);
}

TEST_F(ScreenRectsTest, SaveOfTheHelpWindowAreaFills3260BytesWithHeadAndCells) {
  FillWithPattern();
  ASSERT_EQ(SaveRectSize(3, 5, 24, 78), 3260);
  // The caller sizes the buffer before the save: 4 head bytes + 74 columns * 22 rows * 2 bytes =
  // 3260.
  std::string buffer(3260, ' ');
  SaveRect(3, 5, 24, 78, buffer);
  ASSERT_EQ(buffer.size(), 3260u);
  EXPECT_EQ(static_cast<uint8_t>(buffer[0]), 74);
  EXPECT_EQ(static_cast<uint8_t>(buffer[1]), 22);
  EXPECT_EQ(static_cast<uint8_t>(buffer[2]), 2);
  EXPECT_EQ(static_cast<uint8_t>(buffer[3]), 4);
  std::size_t at = 4;
  for (int row = 3; row <= 24; ++row)
    for (int column = 5; column <= 78; ++column) {
      ASSERT_EQ(static_cast<uint8_t>(buffer[at++]), PatternChar(row, column)) << row << "," << column;
      ASSERT_EQ(static_cast<uint8_t>(buffer[at++]), PatternAttr(row, column)) << row << "," << column;
    }
}

TEST_F(ScreenRectsTest, SaveOfOneCellTakesSixBytesAndLeavesTheRestOfTheBuffer) {
  FillWithPattern();
  EXPECT_EQ(SaveRectSize(7, 9, 7, 9), 6);
  std::string buffer = "......tail";
  SaveRect(7, 9, 7, 9, buffer);
  // A 1 by 1 image whose place is stored counting from 0: row 7 as 6, column 9 as 8. The length 4
  // is passed with the literal so that exactly the head is compared.
  EXPECT_EQ(buffer.substr(0, 4), std::string("\x01\x01\x06\x08", 4));
  EXPECT_EQ(static_cast<uint8_t>(buffer[4]), PatternChar(7, 9));
  EXPECT_EQ(static_cast<uint8_t>(buffer[5]), PatternAttr(7, 9));
  EXPECT_EQ(buffer.substr(6), "tail");
}

TEST_F(ScreenRectsTest, RestoreAtTheSavedPlaceBringsBackEveryCellAndKeepsTheRest) {
  FillWithPattern();
  const std::vector<uint8_t> before = Snapshot();
  std::string buffer(static_cast<std::size_t>(SaveRectSize(3, 5, 24, 78)), ' ');
  SaveRect(3, 5, 24, 78, buffer);
  DrawOver();
  // A second snapshot is needed because cells outside the rectangle must keep what was drawn over
  // them, not return to the first picture.
  const std::vector<uint8_t> drawn = Snapshot();
  RestoreRect(3, 5, buffer);
  for (int row = 1; row <= ScreenRows; ++row)
    for (int column = 1; column <= ScreenColumns; ++column) {
      const bool inside = row >= 3 && row <= 24 && column >= 5 && column <= 78;
      const std::vector<uint8_t>& expected = inside ? before : drawn;
      const int offset = CellOffset(row, column);
      ASSERT_EQ(CharAt(row, column), expected[offset]) << row << "," << column;
      ASSERT_EQ(AttrAt(row, column), expected[offset + 1]) << row << "," << column;
    }
}

TEST_F(ScreenRectsTest, RestoreWithRowZeroGoesBackToTheSavedPlaceWhateverTheColumn) {
  FillWithPattern();
  const std::vector<uint8_t> before = Snapshot();
  std::string buffer(static_cast<std::size_t>(SaveRectSize(6, 24, 17, 58)), ' ');
  SaveRect(6, 24, 17, 58, buffer);
  for (const int16_t column : {int16_t{0}, int16_t{1}, int16_t{77}, int16_t{-5}}) {
    SCOPED_TRACE(column);
    DrawOver();
    // Puts the pattern back over the whole screen, so that only the rectangle painted next differs
    // from the snapshot. The restore touches just that rectangle, and the full screens can then be
    // compared.
    FillWithPattern();
    PaintRect(6, 24, 17, 58, 0x70);
    RestoreRect(0, column, buffer);
    EXPECT_EQ(Snapshot(), before);
  }
}

TEST_F(ScreenRectsTest, RestoreAtAnotherPlaceDrawsTheImageThereAndLeavesTheSource) {
  FillWithPattern();
  const std::vector<uint8_t> before = Snapshot();
  std::string buffer(static_cast<std::size_t>(SaveRectSize(2, 10, 4, 19)), ' ');
  SaveRect(2, 10, 4, 19, buffer);
  RestoreRect(12, 50, buffer);
  for (int row = 1; row <= ScreenRows; ++row)
    for (int column = 1; column <= ScreenColumns; ++column) {
      const bool target = row >= 12 && row <= 14 && column >= 50 && column <= 59;
      // Maps a target cell back to its source: the image moved 10 rows down and 40 columns right,
      // so (13, 55) must show what was at (3, 15). Other cells, the source rectangle included,
      // must be unchanged.
      const int from = target ? CellOffset(row - 10, column - 40) : CellOffset(row, column);
      ASSERT_EQ(CharAt(row, column), before[from]) << row << "," << column;
      ASSERT_EQ(AttrAt(row, column), before[from + 1]) << row << "," << column;
    }
}

// What lands on the screen when a restore is asked for at (row, column) with
// the given buffer: the part of the image on the screen, as far as the
// buffer holds cells, and nothing else.
struct RestoreCase {
  const char* what;
  int16_t row, column;
  std::string buffer;
};

// Builds an image by hand, with a saved place of row 1, column 1. cellsKept may be less than width
// * height, which gives a buffer shorter than its head claims.
std::string ImageBuffer(int width, int height, std::size_t cellsKept) {
  std::string buffer = {static_cast<char>(width), static_cast<char>(height), 0, 0};
  for (std::size_t cell = 0; cell < cellsKept; ++cell) buffer += {static_cast<char>('a' + cell % 26), '\x4E'};
  return buffer;
}

TEST_F(ScreenRectsTest, RestoreWritesOnlyOnTheScreenAndOnlyFromTheBuffer) {
  const RestoreCase cases[] = {
      {"reaching past the bottom right", 23, 75, ImageBuffer(10, 5, 50)},
      {"starting above and left of the screen", -2, -3, ImageBuffer(10, 5, 50)},
      {"buffer cut in the middle of a row", 5, 5, ImageBuffer(10, 5, 13)},
      {"buffer cut in the middle of a cell", 5, 5, ImageBuffer(10, 5, 13) + "z"},
      {"head claiming 255 x 255 cells", 1, 1, ImageBuffer(255, 255, 300)},
      {"head only", 5, 5, ImageBuffer(10, 5, 0)},
  };
  for (const RestoreCase& test : cases) {
    SCOPED_TRACE(test.what);
    // Width and height are unsigned bytes; read through a signed char, 255 would become -1 and the
    // loops below would expect nothing to be drawn.
    const int width = static_cast<uint8_t>(test.buffer[0]);
    const int height = static_cast<uint8_t>(test.buffer[1]);
    FillWithPattern();
    std::vector<uint8_t> expected = Snapshot();
    for (int i = 0; i < height; ++i)
      for (int j = 0; j < width; ++j) {
        const int row = test.row + i, column = test.column + j;
        // The offset follows the image's full width even where columns fall off the screen. For
        // the image placed at (-2, -3), screen cell (1, 1) is i = 3, j = 4, so its character is at
        // 4 + 2 * 34 = 72.
        const std::size_t from = 4 + 2 * static_cast<std::size_t>(i * width + j);
        if (row < 1 || row > ScreenRows || column < 1 || column > ScreenColumns) continue;
        // Character and attribute are checked against the end separately. With 13 cells and a "z"
        // the buffer has 31 bytes: the cell at offset 30 gets its character, while its attribute
        // at 31 is past the end and stays as it was.
        if (from < test.buffer.size()) expected[CellOffset(row, column)] = static_cast<uint8_t>(test.buffer[from]);
        if (from + 1 < test.buffer.size())
          expected[CellOffset(row, column) + 1] = static_cast<uint8_t>(test.buffer[from + 1]);
      }
    RestoreRect(test.row, test.column, test.buffer);
    EXPECT_EQ(Snapshot(), expected);
  }
}

TEST_F(ScreenRectsTest, RestoreFromABufferWithoutAWholeHeadChangesNothing) {
  FillWithPattern();
  const std::vector<uint8_t> before = Snapshot();
  // Neither 0 nor 3 bytes make up the 4-byte head. The explicit length keeps the zero byte, at
  // which a plain literal would end.
  for (const std::string& buffer : {std::string(), std::string("\x05\x05\x00", 3)}) {
    RestoreRect(0, 0, buffer);
    RestoreRect(1, 1, buffer);
  }
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ScreenRectsTest, SaveStopsAtTheBufferEndAndAtTheScreenEdge) {
  FillWithPattern();
  std::string shortBuffer(9, '.');
  SaveRect(1, 1, 25, 80, shortBuffer);
  EXPECT_EQ(shortBuffer.size(), 9u);
  // The head still describes the full 80 by 25 area although the cells are cut short. Nine bytes
  // hold the head, two whole cells and the character of the third, hence column 3 at index 8.
  EXPECT_EQ(shortBuffer.substr(0, 4), std::string("\x50\x19\x00\x00", 4));
  EXPECT_EQ(static_cast<uint8_t>(shortBuffer[8]), PatternChar(1, 3));

  // Off the screen, the part on it is saved and the head says so: restored
  // with row 0 it lands where it came from.
  std::string edgeBuffer(static_cast<std::size_t>(SaveRectSize(24, 79, 27, 83)), ' ');
  SaveRect(24, 79, 27, 83, edgeBuffer);
  // Only rows 24 to 25 and columns 79 to 80 exist, so the head says 2 by 2 at row 23 and column
  // 78, counted from 0.
  EXPECT_EQ(edgeBuffer.substr(0, 4), std::string("\x02\x02\x17\x4E", 4));
  const std::vector<uint8_t> before = Snapshot();
  PaintRect(24, 79, 25, 80, 0);
  RestoreRect(0, 0, edgeBuffer);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ScreenRectsTest, PaintReplacesTheAttributeHalfThatTheHighByteNames) {
  struct Case {
    int16_t attrWord;
    uint8_t old, expected;
  };
  // The high byte of the word picks the half and the low byte supplies it. For 0x021E over 0x3B
  // the background 3 stays and the foreground E comes in, giving 0x3E; -0x00E2 is FF1Eh as 16 bits
  // and acts the same.
  const Case cases[] = {
      {27, 0x4E, 27},          // 0: whole attribute
      {0x0130, 0x1B, 0x3B},    // 1: background and blink from the word
      {0x01B0, 0x1B, 0xBB},    // 1: the blink bit goes with the background
      {0x021E, 0x3B, 0x3E},    // 2: foreground from the word
      {0x7F1E, 0xBB, 0xBE},    // more than 2 acts as 2
      {-0x00E2, 0x3B, 0x3E},   // a negative word has high byte FFh
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.attrWord);
    FillWithPattern();
    // The old attribute fits the low byte, so the high byte is 0 and whole attributes are set. The
    // next paint leaves out rows 1 and 25, which show whether it strays.
    PaintRect(1, 1, 25, 80, static_cast<int16_t>(test.old));
    PaintRect(2, 1, 24, 80, test.attrWord);
    for (int column = 1; column <= ScreenColumns; ++column) {
      EXPECT_EQ(AttrAt(1, column), test.old);
      EXPECT_EQ(AttrAt(2, column), test.expected);
      EXPECT_EQ(AttrAt(24, column), test.expected);
      EXPECT_EQ(AttrAt(25, column), test.old);
      EXPECT_EQ(CharAt(2, column), PatternChar(2, column));
    }
  }
}

TEST_F(ScreenRectsTest, PaintOffTheScreenRecoloursOnlyTheCellsOnIt) {
  FillWithPattern();
  PaintRect(-3, -3, 40, 100, 0x70);
  for (int row = 1; row <= ScreenRows; ++row)
    for (int column = 1; column <= ScreenColumns; ++column) ASSERT_EQ(AttrAt(row, column), 0x70);
}

TEST_F(ScreenRectsTest, VerticalScrollsMoveTheTextAreaThroughTheWindowService) {
  struct Case {
    int16_t function;
    char row2, row3, row23, row24;  // ' ' for a blanked row
  };
  // The count is added to the direction. Up by 3 brings row 5, 'E', to row 2; a count of 23, the
  // rectangle's height, blanks it all, and so does a count of 0.
  const Case cases[] = {
      {ScrollUp + 1, 'C', 'D', 'X', ' '},
      {ScrollDown + 1, ' ', 'B', 'V', 'W'},
      {ScrollUp + 23, ' ', ' ', ' ', ' '},
      {ScrollUp, ' ', ' ', ' ', ' '},
      {ScrollDown, ' ', ' ', ' ', ' '},
      {ScrollUp + 3, 'E', 'F', ' ', ' '},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.function);
    FakeReset();
    FillRowsWithLetters();
    ScrollRect(2, 1, 24, 80, 0x1E, test.function);
    EXPECT_EQ(FakeScrollHints(), 1);
    EXPECT_EQ(TextAt(1, 1, 80), std::string(80, 'A'));
    EXPECT_EQ(TextAt(2, 1, 80), std::string(80, test.row2));
    EXPECT_EQ(TextAt(3, 1, 80), std::string(80, test.row3));
    EXPECT_EQ(TextAt(23, 1, 80), std::string(80, test.row23));
    EXPECT_EQ(TextAt(24, 1, 80), std::string(80, test.row24));
    EXPECT_EQ(TextAt(25, 1, 80), std::string(80, 'Y'));
    // Rows that scrolled in blank take the fill attribute, while moved rows bring their own along.
    for (const int row : {2, 24})
      EXPECT_EQ(AttrAt(row, 80), TextAt(row, 80, 80) == " " ? 0x1E : 0x1B) << row;
  }
}

TEST_F(ScreenRectsTest, HorizontalScrollsMoveCellsWithinEachRowAndBlankWhatComesIn) {
  struct Case {
    int16_t function;
    const char* columns10to21;  // the rectangle is columns 11 to 20
  };
  // The low byte is the distance. High byte 05h moves left and 00h, 01h, 02h and 04h move right,
  // while 08h changes nothing. Unlike in a vertical scroll, distance 0 leaves the cells alone; a
  // distance of the width, 10, or more blanks them.
  const Case cases[] = {
      {0x0502, "=CDEFGHIJ  ="}, {0x0002, "=  ABCDEFGH="}, {0x0102, "=  ABCDEFGH="},
      {0x0402, "=  ABCDEFGH="}, {0x0500, "=ABCDEFGHIJ="}, {0x0000, "=ABCDEFGHIJ="},
      {0x050A, "=          ="}, {0x000A, "=          ="}, {0x0509, "=J         ="},
      {0x0009, "=         A="}, {0x05FF, "=          ="}, {0x0850, "=ABCDEFGHIJ="},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.function);
    FakeReset();
    // The '=' signs stand in columns 10 and 21, just outside the rectangle, and must survive each
    // scroll.
    for (const int row : {5, 6}) {
      PlaceCursor(static_cast<int16_t>(row), 10);
      PutText("=ABCDEFGHIJ=", 0x1B);
    }
    ScrollRect(5, 11, 6, 20, 0x0070, test.function);
    EXPECT_EQ(FakeScrollHints(), 0);
    for (const int row : {5, 6}) {
      EXPECT_EQ(TextAt(row, 10, 21), test.columns10to21);
      for (int column = 10; column <= 21; ++column)
        EXPECT_EQ(AttrAt(row, column), test.columns10to21[column - 10] == ' ' ? 0x70 : 0x1B) << column;
    }
    // The rows above and below still hold the zero characters left by the reset.
    EXPECT_EQ(TextAt(4, 10, 21), std::string(12, '\0'));
    EXPECT_EQ(TextAt(7, 10, 21), std::string(12, '\0'));
  }
}

}  // namespace
