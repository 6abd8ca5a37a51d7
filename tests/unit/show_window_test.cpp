/*
 * Checks what ShowWindow puts on the screen for its kinds of window: the full-screen frame, the
 * info and error boxes and the search prompt. The text argument carries title, line one and line
 * two separated by FFh bytes, and the tests read the drawn cells back from the fake device.
 * Colours come from the global ColourSet, and the error box also takes keys from the fake's queue,
 * so both must be prepared before the call.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/config.h"
#include "dialogs/dialogs.h"
#include "fake/fake_device.h"

namespace {

class ShowWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeReset();
    // Some tests change statusAttr in this global, so the defaults are put back for each test.
    ColourSet = DefaultColours;
  }
};

// The columns of a row, from..to inclusive, that carry attr.
bool RowHasAttr(int row, int from, int to, uint8_t attr) {
  for (int column = from; column <= to; ++column)
    if (AttrAt(row, column) != attr) return false;
  return true;
}

TEST_F(ShowWindowTest, FrameDrawsTitleRowTextAreaAndKeyBar) {
  ColourSet.statusAttr = 0x70;
  FakeSetFreeMemory(65432);
  ShowCursor();
  ShowWindow("Policy Viewer: CONTENTS", FrameWindow);
  // The title's 23 characters and 38 blanks fill columns 1 to 61, the memory text starts at column
  // 62, and the percentage takes columns 78 to 80.
  EXPECT_EQ(TextAt(1, 1, 80), "Policy Viewer: CONTENTS" + std::string(38, ' ') + "65,432 Free" +
                                  std::string(5, ' ') + "0% ");
  EXPECT_TRUE(RowHasAttr(1, 1, 80, 0x70));
  for (int row = 2; row <= 24; ++row) {
    EXPECT_EQ(TextAt(row, 1, 80), std::string(80, ' '));
    EXPECT_TRUE(RowHasAttr(row, 1, 80, 27)) << "row " << row;
  }
  EXPECT_EQ(TextAt(25, 1, 2), "1 ");
  EXPECT_FALSE(Cursor.visible);
}

TEST_F(ShowWindowTest, FreeMemoryTextShowsOnlyBesideTitlesShorterThan62) {
  struct Case {
    std::size_t titleLength;
    std::string expected;
  };
  // A title of 62 characters reaches the memory text's first column, so that text is dropped.
  // Longer titles cover the percentage too: 78 characters hide its digit and leave "% ". The
  // 524,288 is the fake's amount after a reset.
  const Case cases[] = {
      {61, std::string(61, 'T') + "524,288 Free" + std::string(4, ' ') + "0% "},
      {62, std::string(62, 'T') + std::string(15, ' ') + "0% "},
      {78, std::string(78, 'T') + "% "},
      {80, std::string(80, 'T')},
  };
  for (const Case& c : cases) {
    ShowWindow(std::string(c.titleLength, 'T'), FrameWindow);
    EXPECT_EQ(TextAt(1, 1, 80), c.expected) << c.titleLength << " characters";
  }
}

TEST_F(ShowWindowTest, FreeMemoryTextFitsThirteenColumnsAtAnySize) {
  struct Case {
    uint64_t bytes;
    const char* text;
  };
  // Byte counts get a comma from five digits on, and from 1,000,000 the unit is M. The largest
  // value is capped at 999,999M, which makes exactly 13 characters.
  const Case cases[] = {
      {0, "0 Free"},
      {4096, "4096 Free"},
      {65432, "65,432 Free"},
      {99999, "99,999 Free"},
      {100000, "100,000 Free"},
      {524288, "524,288 Free"},
      {999999, "999,999 Free"},
      {1000000, "1M Free"},
      {uint64_t{4096} << 20, "4,096M Free"},
      {uint64_t{23552} << 20, "23,552M Free"},
      {~uint64_t{0}, "999,999M Free"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FreeMemoryText(c.bytes), c.text) << c.bytes;
    EXPECT_LE(FreeMemoryText(c.bytes).size(), 13u);
  }
}

// Screen columns counted from 1, edges included. titleColumn is the blank in front of the title,
// not its first letter.
struct BoxGeometry {
  int top, outerLeft, outerRight, innerLeft, innerRight;
  int titleColumn, line1Column, line2Column;
};

void ExpectBox(const std::string& title, const std::string& line1, const std::string& line2,
               const BoxGeometry& box, uint8_t attr) {
  const int top = box.top;
  // The outer box: blank border, and its shadow beside and below it.
  EXPECT_EQ(CharAt(top, box.outerLeft), ' ');
  EXPECT_EQ(AttrAt(top, box.outerLeft), attr);
  EXPECT_EQ(AttrAt(top, box.outerLeft - 1), 0);
  EXPECT_EQ(AttrAt(top, box.outerRight), attr);
  EXPECT_EQ(AttrAt(top, box.outerRight + 1), 0);
  // The shadow, attribute 8, starts one row below the box's top and reaches two columns past its
  // right edge.
  EXPECT_EQ(AttrAt(top + 1, box.outerRight + 2), 8);
  // The double frame inside it.
  EXPECT_EQ(CharAt(top + 1, box.innerLeft), 0xC9);
  EXPECT_EQ(CharAt(top + 1, box.innerRight), 0xBB);
  EXPECT_EQ(CharAt(top + 2, box.innerLeft), 0xBA);
  EXPECT_EQ(TextAt(top + 1, box.titleColumn, box.titleColumn + int(title.size()) + 1),
            " " + title + " ");
  EXPECT_EQ(TextAt(top + 2, box.line1Column, box.line1Column + int(line1.size()) - 1), line1);
  EXPECT_EQ(TextAt(top + 3, box.line2Column, box.line2Column + int(line2.size()) - 1), line2);
}

TEST_F(ShowWindowTest, InfoBoxIsSizedByLineOneAndCentresTheRest) {
  ShowWindow("Copy\xFFWriting the file\xFFquorval.txt", InfoBox);
  // Line one has 16 characters; the frame is 4 columns wider (31 to 50) and the outer box 10 wider
  // (28 to 53).
  ExpectBox("Copy", "Writing the file", "quorval.txt", {6, 28, 53, 31, 50, 38, 33, 36}, 112);
  EXPECT_EQ(CharAt(10, 31), 0xC8);  // the frame's last row
  EXPECT_EQ(AttrAt(12, 30), 8);     // the shadow under the box
  EXPECT_EQ(AttrAt(12, 55), 8);
  EXPECT_EQ(AttrAt(12, 56), 0);
  EXPECT_EQ(FakeWaits(), 0);
}

TEST_F(ShowWindowTest, EmptyInfoBoxKeepsItsMinimumSize) {
  ShowWindow("\xFF\xFF", InfoBox);
  ExpectBox("", "", "", {6, 36, 45, 39, 42, 40, 41, 41}, 112);
  EXPECT_EQ(TextAt(7, 39, 42), "\xC9  \xBB");
}

TEST_F(ShowWindowTest, ErrorBoxStandsOneColumnFurtherLeftAndWaitsForACommand) {
  FakeQueueKey(CharKey('A'));
  FakeQueueKey(CharKey(KeyEnter));
  // The literal is split after FFh because a hex escape takes in all hex digits that follow, and
  // the C of "Can't" is one.
  ShowWindow(
      "Copy\xFF"
      "Can't writing the file\xFFquorval.txt",
      ErrorBox);
  // Line one has 22 characters and the outer box 33 columns, eleven more instead of the info box's
  // ten; the extra one is on the left.
  ExpectBox("Copy", "Can't writing the file", "quorval.txt", {10, 24, 56, 27, 53, 38, 29, 36}, 79);
  // The button takes a row of its own, so the frame ends at row 15, five rows high against the
  // info box's four.
  EXPECT_EQ(TextAt(14, 39, 42), " Ok ");
  EXPECT_TRUE(RowHasAttr(14, 39, 42, 112));
  EXPECT_EQ(AttrAt(14, 38), 79);
  EXPECT_EQ(CharAt(15, 27), 0xC8);
  // The letter did not close the box: Enter did.
  EXPECT_EQ(FakeWaits(), 2);
}

TEST_F(ShowWindowTest, SeparatorsBeyondTheSecondBelongToLineTwo) {
  ShowWindow(
      "Browse\xFF"
      "Can't\xFF\"a\xFF"
      "b\"",
      InfoBox);
  EXPECT_EQ(TextAt(9, 39, 43),
            "\"a\xFF"
            "b\"");
}

TEST_F(ShowWindowTest, SearchPromptDrawsTheFieldInTheStatusColour) {
  // A colour unlike the box's own 112 shows that the field takes its attribute from ColourSet.
  ColourSet.statusAttr = 0x4F;
  ShowWindow("", SearchPrompt);
  EXPECT_EQ(CharAt(7, 7), 0xC9);
  EXPECT_EQ(CharAt(10, 74), 0xBC);
  EXPECT_EQ(TextAt(7, 37, 44), " Browse ");
  EXPECT_EQ(TextAt(8, 9, 30), "Search for the string ");
  EXPECT_TRUE(RowHasAttr(9, 9, 72, 0x4F));
  EXPECT_EQ(AttrAt(9, 73), 112);
  EXPECT_EQ(AttrAt(12, 79), 8);
}

TEST_F(ShowWindowTest, UnknownKindOnlyHidesTheCursor) {
  for (const int16_t kind : {int16_t{4}, int16_t{-1}}) {
    ShowCursor();
    ShowWindow("Copy\xFFWriting the file\xFFquorval.txt", kind);
    EXPECT_FALSE(Cursor.visible);
    // Attribute 0 everywhere is the state after the reset, so the unknown kind has painted
    // nothing.
    for (int row = 1; row <= 25; ++row) EXPECT_TRUE(RowHasAttr(row, 1, 80, 0)) << kind;
  }
}

}  // namespace
