/*
 * Draws boxes and text into the fake device's screen memory and compares characters and attributes
 * cell by cell, including the cells that must stay untouched. A test first fills the screen with a
 * known character and attribute, then draws, then reads ranges back through TextAt and AttrsAt,
 * whose expected values are built by Repeated and Attrs. Rows and columns count from 1 and ranges
 * include both ends. The screen memory and the cursor are global, so the fixture resets the fake
 * before each test, and tests that loop over cases reset it again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fake/fake_device.h"
#include "screen/screen.h"

namespace {

class BoxesAndTextTest : public ::testing::Test {
 protected:
  void SetUp() override { FakeReset(); }
};

// A cell is two bytes, the character and then its attribute. The fill gives the untouched cells a
// value that differs from what is drawn.
void FillWith(uint8_t character, uint8_t attr) {
  for (int row = 1; row <= ScreenRows; ++row)
    for (int column = 1; column <= ScreenColumns; ++column) {
      ScreenMemory[CellOffset(row, column)] = character;
      ScreenMemory[CellOffset(row, column) + 1] = attr;
    }
}

std::string Repeated(int count, char character) { return std::string(static_cast<std::size_t>(count), character); }

// A range whose start lies past its end gives an empty list, as for columns 81 to 80 beside a box
// that reaches the right edge.
std::vector<uint8_t> AttrsAt(int row, int from, int to) {
  std::vector<uint8_t> attrs;
  for (int column = from; column <= to; ++column) attrs.push_back(AttrAt(row, column));
  return attrs;
}

// Expands runs of count and attribute, so {{2, 8}, {1, 0x1B}} becomes 8, 8, 0x1B. A count of 0
// adds nothing, which lets a shadow of no width be written as a run.
std::vector<uint8_t> Attrs(std::initializer_list<std::pair<int, uint8_t>> runs) {
  std::vector<uint8_t> attrs;
  for (const auto& [count, attr] : runs) attrs.insert(attrs.end(), static_cast<std::size_t>(count), attr);
  return attrs;
}

TEST_F(BoxesAndTextTest, ShadowFallsBelowAndRightAndNarrowsAtTheScreenEdge) {
  struct Case {
    int16_t c1, c2;
    int shadowWidth;
  };
  // The shadow is two columns wide where there is room: a box ending in column 78 has it in 79 and
  // 80, one ending in 79 only in 80, and one ending in 80 has none.
  const Case cases[] = {{5, 76, 2}, {40, 78, 2}, {40, 79, 1}, {40, 80, 0}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.c2);
    FakeReset();
    FillWith('x', 0x1B);
    DrawBox(3, test.c1, 23, test.c2, 48, 10);
    const int shadowEnd = test.c2 + test.shadowWidth;
    for (int row = 3; row <= 23; ++row) {
      EXPECT_EQ(TextAt(row, test.c1, test.c2), Repeated(test.c2 - test.c1 + 1, ' ')) << row;
      EXPECT_EQ(AttrsAt(row, test.c1, test.c2), Attrs({{test.c2 - test.c1 + 1, 48}})) << row;
    }
    // Row 3 has no shadow; rows 4-23 get it in columns c2 + 1 to c2 + sw.
    EXPECT_EQ(AttrsAt(3, test.c2 + 1, 80), Attrs({{80 - test.c2, 0x1B}}));
    for (int row = 4; row <= 23; ++row)
      EXPECT_EQ(AttrsAt(row, test.c2 + 1, 80), Attrs({{test.shadowWidth, 8}, {80 - shadowEnd, 0x1B}})) << row;
    // The row below is shadowed from column c1 + 2. For c1 = 5 and c2 = 76 that is 6 cells
    // untouched, 72 in shadow (columns 7 to 78) and 2 untouched.
    EXPECT_EQ(AttrsAt(24, 1, 80), Attrs({{test.c1 + 1, 0x1B}, {shadowEnd - test.c1 - 1, 8}, {80 - shadowEnd, 0x1B}}));
    // The shadow changes attributes only; the characters under it stay readable.
    EXPECT_EQ(TextAt(24, 1, 80), Repeated(80, 'x'));
    EXPECT_EQ(TextAt(23, test.c2 + 1, 80), Repeated(80 - test.c2, 'x'));
    EXPECT_EQ(AttrsAt(25, 1, 80), Attrs({{80, 0x1B}}));
  }
}

// The low byte, 0x30, colours the box itself. A high byte of 0, as in the test above, gives the
// shadow attribute 8.
TEST_F(BoxesAndTextTest, ShadowTakesTheHighByteAsItsAttribute) {
  FillWith('x', 0x1B);
  DrawBox(3, 5, 10, 20, 0x7030, 10);
  EXPECT_EQ(AttrAt(3, 5), 0x30);
  EXPECT_EQ(AttrAt(4, 21), 0x70);
  EXPECT_EQ(AttrAt(11, 22), 0x70);
}

TEST_F(BoxesAndTextTest, FrameSetsDrawTheirCornersAndEdgesAroundBlanks) {
  // The frame string runs top left, top, top right, left, right, bottom left, bottom, bottom
  // right.
  struct Case {
    int16_t style;
    const char* frame;  // corners and edges as in the frame sets
  };
  const Case cases[] = {
      {0, "        "},
      {1, "\xDA\xC4\xBF\xB3\xB3\xC0\xC4\xD9"},
      {2, "\xC9\xCD\xBB\xBA\xBA\xC8\xCD\xBC"},
      {3, "\xDB\xDF\xDB\xDB\xDB\xDB\xDC\xDB"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.style);
    FakeReset();
    FillWith('x', 0x1B);
    DrawBox(3, 5, 23, 76, 48, test.style);
    const std::string f = test.frame;
    EXPECT_EQ(TextAt(3, 4, 77), "x" + f.substr(0, 1) + Repeated(70, f[1]) + f.substr(2, 1) + "x");
    for (int row = 4; row <= 22; ++row)
      EXPECT_EQ(TextAt(row, 4, 77), "x" + f.substr(3, 1) + Repeated(70, ' ') + f.substr(4, 1) + "x") << row;
    EXPECT_EQ(TextAt(23, 4, 77), "x" + f.substr(5, 1) + Repeated(70, f[6]) + f.substr(7, 1) + "x");
    // Columns 77 and 78 keep their attribute, so these styles, unlike style 10, cast no shadow.
    for (int row = 3; row <= 23; ++row)
      EXPECT_EQ(AttrsAt(row, 4, 78), Attrs({{1, 0x1B}, {72, 48}, {2, 0x1B}})) << row;
    EXPECT_EQ(AttrsAt(24, 1, 80), Attrs({{80, 0x1B}}));
  }
}

TEST_F(BoxesAndTextTest, StyleZeroOverTheTextAreaBlanksItInTheAttribute) {
  FillWith('x', 0x07);
  DrawBox(2, 1, 24, 80, 27, 0);
  for (int row = 2; row <= 24; ++row) {
    EXPECT_EQ(TextAt(row, 1, 80), Repeated(80, ' '));
    EXPECT_EQ(AttrsAt(row, 1, 80), Attrs({{80, 27}}));
  }
  EXPECT_EQ(TextAt(1, 1, 80), Repeated(80, 'x'));
  EXPECT_EQ(AttrsAt(25, 1, 80), Attrs({{80, 0x07}}));
}

// Style 21 draws the frame of style 1 but writes neither the characters nor the attributes inside
// it, and casts no shadow.
TEST_F(BoxesAndTextTest, FrameOnlyStyleLeavesInteriorAndSurroundingsAlone) {
  FillWith('x', 0x1B);
  DrawBox(5, 10, 9, 30, 0x0070, 21);
  EXPECT_EQ(TextAt(5, 9, 31), "x\xDA" + Repeated(19, '\xC4') + "\xBFx");
  for (int row = 6; row <= 8; ++row) {
    EXPECT_EQ(TextAt(row, 9, 31), "x\xB3" + Repeated(19, 'x') + "\xB3x");
    EXPECT_EQ(AttrsAt(row, 9, 33), Attrs({{1, 0x1B}, {1, 0x70}, {19, 0x1B}, {1, 0x70}, {3, 0x1B}}));
  }
  EXPECT_EQ(TextAt(9, 9, 31), "x\xC0" + Repeated(19, '\xC4') + "\xD9x");
  EXPECT_EQ(AttrsAt(10, 1, 80), Attrs({{80, 0x1B}}));
}

TEST_F(BoxesAndTextTest, BoxesReachingOffTheScreenAreClippedAtItsEdges) {
  FillWith('x', 0x1B);
  DrawBox(20, 70, 30, 90, 48, 12);
  EXPECT_EQ(TextAt(20, 69, 80), "x\xC9" + Repeated(10, '\xCD'));
  // Row 25 shows a side edge and blanks, not a bottom edge: the box is cut off at the screen, not
  // shrunk to fit it.
  EXPECT_EQ(TextAt(25, 69, 80), "x\xBA" + Repeated(10, ' '));
  DrawBox(24, 5, 25, 20, 48, 10);  // its bottom shadow row would be row 26
  EXPECT_EQ(AttrAt(25, 21), 8);
  DrawBox(-5, -5, 2, 3, 48, 2);
  // The bottom right corner lies in column 3, so columns 1 and 2 hold the visible end of the
  // bottom edge.
  EXPECT_EQ(TextAt(2, 1, 4), "\xCD\xCD\xBCx");
  DrawBox(10, 10, 12, 12, 48, 4);  // no such frame set: nothing drawn
  DrawBox(10, 10, 12, 12, 48, 24);
  EXPECT_EQ(TextAt(10, 10, 12), "xxx");
}

TEST_F(BoxesAndTextTest, TextRunsOnToTheNextRowFromTheCursorAndLeavesTheCursor) {
  FillWith('.', 0x07);
  PlaceCursor(3, 75);
  // Six characters fit in columns 75 to 80 and two go on to row 4. Only the low byte of the
  // attribute, 0x1E, reaches the cells.
  PutText("ABCDEFGH", 0x7F1E);
  EXPECT_EQ(TextAt(3, 74, 80), ".ABCDEF");
  EXPECT_EQ(TextAt(4, 1, 3), "GH.");
  EXPECT_EQ(AttrsAt(3, 74, 80), Attrs({{1, 0x07}, {6, 0x1E}}));
  EXPECT_EQ(AttrsAt(4, 1, 3), Attrs({{2, 0x1E}, {1, 0x07}}));
  EXPECT_EQ(Cursor.row, 3);
  EXPECT_EQ(Cursor.column, 75);
}

TEST_F(BoxesAndTextTest, TextStoresEveryByteAsACharacter) {
  // The length is given because the text starts with a zero byte, which would otherwise end it at
  // once.
  const std::string bytes("\x00\x1B[2J\x07\x0D\x0A\xFF\x9B", 10);
  PlaceCursor(10, 1);
  PutText(bytes, 0x1B);
  EXPECT_EQ(TextAt(10, 1, 10), bytes);
  PutText("", 0x4F);
  EXPECT_EQ(TextAt(10, 1, 10), bytes);
  EXPECT_EQ(AttrAt(10, 1), 0x1B);
}

TEST_F(BoxesAndTextTest, TextIsClippedOnlyAfterRowTwentyFiveColumnEighty) {
  FillWith('.', 0x07);
  PlaceCursor(25, 1);
  // Filling the last cell of the screen must not scroll it; the dot in row 24 would have moved if
  // it did.
  PutText(Repeated(80, ' '), 48);
  EXPECT_EQ(TextAt(25, 1, 80), Repeated(80, ' '));
  EXPECT_EQ(AttrsAt(25, 1, 80), Attrs({{80, 48}}));
  EXPECT_EQ(TextAt(24, 80, 80), ".");

  PlaceCursor(25, 70);
  PutText(Repeated(300, 'z'), 0x1B);
  EXPECT_EQ(TextAt(25, 1, 80), Repeated(69, ' ') + Repeated(11, 'z'));
  PlaceCursor(25, 79);
  // The text fills columns 79 and 80 before the switch, so the second attribute never shows and
  // the rest is dropped.
  PutMarkedText("ab\xFF" + Repeated(300, 'q'), 0x1E, 0x4F);
  EXPECT_EQ(TextAt(25, 78, 80), "zab");
  EXPECT_EQ(AttrAt(25, 80), 0x1E);
}

TEST_F(BoxesAndTextTest, MarkedTextSwitchesAttributeAtEachFFAndShowsTheByteAfterIt) {
  struct Case {
    const char* what;
    std::string text;
    std::string cells;
    std::vector<uint8_t> attrs;
  };
  // The literals are split after \xFF because a hex escape would take a following F, b, c or d as
  // further digits.
  const Case cases[] = {
      {"key name marked", " \xFF" "F1\xFF    - Help", " F1    - Help", Attrs({{1, 48}, {2, 62}, {10, 48}})},
      {"FFh right after a switch is a character", "\xFF\xFF\x41", "\xFF\x41", Attrs({{2, 62}})},
      {"a final FFh ends the text", "AB\xFF", "AB", Attrs({{2, 48}})},
      {"switch back and forth", "a\xFF" "b\xFF" "c\xFF" "d", "abcd", Attrs({{1, 48}, {1, 62}, {1, 48}, {1, 62}})},
      {"control bytes after a switch", "\xFF\x1B\x07", "\x1B\x07", Attrs({{2, 62}})},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    FakeReset();
    FillWith('.', 0x07);
    PlaceCursor(7, 3);
    // The low bytes, 0x30 and 0x3E, are the 48 and 62 expected in the cells.
    PutMarkedText(test.text, 0x1230, 0x343E);
    // This is the column just after the text, compared as well to show that nothing is written
    // beyond it.
    const int end = 3 + static_cast<int>(test.cells.size());
    EXPECT_EQ(TextAt(7, 3, end), test.cells + ".");
    std::vector<uint8_t> attrs = test.attrs;
    attrs.push_back(0x07);
    EXPECT_EQ(AttrsAt(7, 3, end), attrs);
  }
}

// The switch bytes take no cell: 80 bytes less 2 switches leave 78 cells, so columns 79 and 80
// keep the fill.
TEST_F(BoxesAndTextTest, MarkedLineWithTwoSwitchesFillsSeventyEightCells) {
  FillWith('.', 0x07);
  const std::string line = Repeated(10, 'a') + "\xFF" + Repeated(20, 'b') + "\xFF" + Repeated(48, 'c');
  ASSERT_EQ(line.size(), 80u);
  PlaceCursor(5, 1);
  PutMarkedText(line, 27, 30);
  EXPECT_EQ(TextAt(5, 1, 80), Repeated(10, 'a') + Repeated(20, 'b') + Repeated(48, 'c') + "..");
  EXPECT_EQ(AttrsAt(5, 1, 80), Attrs({{10, 27}, {20, 30}, {48, 27}, {2, 0x07}}));
  EXPECT_EQ(TextAt(6, 1, 1), ".");
}

}  // namespace
