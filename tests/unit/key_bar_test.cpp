/*
 * Draws the key bar on row 25 of a fake screen and compares its text and colours, with the number
 * cells told apart from the label cells by IsNumberColumn.
 */
#include <gtest/gtest.h>

#include "config/config.h"
#include "dialogs/dialogs.h"
#include "fake/fake_device.h"
#include "viewer/viewer.h"

namespace {

class KeyBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeReset();
    ColourSet = DefaultColours;
  }
};

// Columns of the key numbers, blank included, for keys 1 to 10.
bool IsNumberColumn(int column) {
  if (column == 1) return true;
  if (column >= 72) return column <= 74;
  return column % 8 == 0 || column % 8 == 1;
}

TEST_F(KeyBarTest, NumbersStandInLightGreyAndLabelsInTheKeyBarColour) {
  ColourSet.keyBarAttr = 0x2E;
  DrawKeyBar(0);
  EXPECT_EQ(TextAt(25, 1, 80),
            "1       2       3       4       5       6       7       8       9       10      ");
  for (int column = 1; column <= 80; ++column)
    EXPECT_EQ(AttrAt(25, column), IsNumberColumn(column) ? 7 : 0x2E) << "column " << column;
}

TEST_F(KeyBarTest, EachModeShowsItsLabels) {
  DrawKeyBar(ContentsMode);
  EXPECT_EQ(TextAt(25, 1, 80),
            "1Help   2       3       4       5       6       7Search 8       9       10Quit  ");
  DrawKeyBar(SectionMode);
  EXPECT_EQ(TextAt(25, 1, 80),
            "1Help   2       3       4       5Copy   6       7Search 8       9       10Quit  ");
  EXPECT_EQ(AttrAt(25, 34), 48);
  EXPECT_EQ(AttrAt(25, 32), 7);
}

}  // namespace
