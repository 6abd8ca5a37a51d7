/*
 * Opens the help window on a fake screen and checks its text, its attributes, the keys that close
 * it and the screen it gives back. HelpScreen scripts an Esc, copies screen memory while ShowHelp
 * waits for it and returns the copy. The text and attribute tests examine that copy, since the
 * window is gone from ScreenMemory once ShowHelp returns.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/dialogs.h"
#include "fake/fake_device.h"
#include "viewer/viewer.h"

namespace {

class HelpWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeReset();
    // A different character and attribute in every cell, so that a cell put
    // back in the wrong place shows.
    for (int i = 0; i < ScreenBytes; i += 2) {
      // Characters run from '!' to 'z' and repeat every 90 cells, attributes every 251. The two
      // periods share no factor, so a pair of both comes again only after 22590 cells.
      ScreenMemory[i] = static_cast<uint8_t>('!' + (i / 2) % 90);
      ScreenMemory[i + 1] = static_cast<uint8_t>(i / 2 % 251);
    }
  }
};

// The expected window, rows 3 to 23, columns 5 to 76.
std::vector<std::string> ExpectedWindow(const char* name) {
  // Binary mode keeps the bytes as stored. A file that cannot be opened gives no rows, which the
  // count of 21 in ExpectWindowText catches.
  std::ifstream file(std::string(FIXTURE_DIR) + "/viewer/" + name, std::ios::binary);
  std::vector<std::string> rows;
  for (std::string row; std::getline(file, row);) rows.push_back(row);
  return rows;
}

// Shows the help and takes a picture of the screen while it waits.
std::vector<uint8_t> HelpScreen(int16_t mode) {
  std::vector<uint8_t> shown;
  FakeOnWait([&] {
    // Only the first wait is copied. If ShowHelp never waited, the result stays empty, so callers
    // assert on that before they index into it.
    if (shown.empty()) shown.assign(ScreenMemory, ScreenMemory + ScreenBytes);
  });
  FakeQueueKey(CharKey(KeyEsc));
  ShowHelp(mode);
  return shown;
}

void ExpectWindowText(const std::vector<uint8_t>& screen, const char* name) {
  const std::vector<std::string> rows = ExpectedWindow(name);
  // Rows 3 to 23 map to rows[0] to rows[20]. A shorter file must stop here, before the loop reads
  // past its end.
  ASSERT_EQ(rows.size(), 21u);
  for (int row = 3; row <= 23; ++row) {
    std::string text;
    for (int column = 5; column <= 76; ++column)
      text += static_cast<char>(screen[static_cast<std::size_t>(CellOffset(row, column))]);
    EXPECT_EQ(text, rows[static_cast<std::size_t>(row - 3)]) << "row " << row;
  }
}

uint8_t AttrIn(const std::vector<uint8_t>& screen, int row, int column) {
  // A cell is two bytes, the character and then its attribute, hence the 1 added.
  return screen[static_cast<std::size_t>(CellOffset(row, column) + 1)];
}

TEST_F(HelpWindowTest, ContentsHelpListsItsKeysUnderTheTitleBlock) {
  const std::vector<uint8_t> screen = HelpScreen(ContentsMode);
  ASSERT_FALSE(screen.empty());
  ExpectWindowText(screen, "help_contents.txt");
}

TEST_F(HelpWindowTest, SectionHelpListsItsKeys) {
  const std::vector<uint8_t> screen = HelpScreen(SectionMode);
  ASSERT_FALSE(screen.empty());
  ExpectWindowText(screen, "help_section.txt");
}

TEST_F(HelpWindowTest, KeyNamesTitleAndButtonHaveTheirOwnColours) {
  const std::vector<uint8_t> screen = HelpScreen(ContentsMode);
  ASSERT_FALSE(screen.empty());
  // Most checks come in pairs on both sides of an edge: column 61 still has the credit line's 63,
  // column 62 is back to 48.
  EXPECT_EQ(AttrIn(screen, 3, 5), 48);
  EXPECT_EQ(AttrIn(screen, 4, 8), 48);
  EXPECT_EQ(AttrIn(screen, 5, 25), 63);  // title line
  EXPECT_EQ(AttrIn(screen, 6, 18), 63);  // credit line, columns 18 to 61
  EXPECT_EQ(AttrIn(screen, 6, 61), 63);
  EXPECT_EQ(AttrIn(screen, 6, 62), 48);
  EXPECT_EQ(AttrIn(screen, 10, 12), 62);  // ENTER
  EXPECT_EQ(AttrIn(screen, 10, 16), 62);
  EXPECT_EQ(AttrIn(screen, 10, 17), 48);
  EXPECT_EQ(AttrIn(screen, 11, 12), 48);  // the blank before F1
  EXPECT_EQ(AttrIn(screen, 11, 13), 62);
  EXPECT_EQ(AttrIn(screen, 13, 15), 62);  // the 0 of F10
  EXPECT_EQ(AttrIn(screen, 13, 16), 48);
  EXPECT_EQ(AttrIn(screen, 21, 38), 15);
  EXPECT_EQ(AttrIn(screen, 21, 43), 15);
  EXPECT_EQ(AttrIn(screen, 21, 44), 48);
  EXPECT_EQ(AttrIn(screen, 24, 7), 8);  // shadow
  EXPECT_EQ(AttrIn(screen, 24, 78), 8);
  EXPECT_EQ(AttrIn(screen, 4, 77), 8);
  // The shadow starts one row below the window's top edge, so column 77 has it in row 4 but not in
  // row 3.
  EXPECT_NE(AttrIn(screen, 3, 77), 8);
}

TEST_F(HelpWindowTest, ScreenUnderTheWindowAndItsShadowComesBackCellForCell) {
  const std::vector<uint8_t> before(ScreenMemory, ScreenMemory + ScreenBytes);
  HelpScreen(SectionMode);
  EXPECT_EQ(std::memcmp(before.data(), ScreenMemory, ScreenBytes), 0);
}

TEST_F(HelpWindowTest, OnlyCommandKeysCloseTheWindow) {
  for (const uint8_t ignored : {uint8_t{'A'}, uint8_t{'5'}, uint8_t{9}})
    FakeQueueKey(CharKey(ignored));
  FakeQueueKey(ExtKey(KeyDown));
  ShowHelp(ContentsMode);
  // Three waits for the ignored keys and a fourth for Down, which closes the window.
  EXPECT_EQ(FakeWaits(), 4);

  for (const PcKey closing : {CharKey(KeyEsc), CharKey(KeyEnter), ExtKey(KeyF1), ExtKey(KeyDown)}) {
    // The reset sets the count of waits back, so each closing key must do its work in exactly one.
    FakeReset();
    FakeQueueKey(closing);
    ShowHelp(SectionMode);
    EXPECT_EQ(FakeWaits(), 1);
  }
}

}  // namespace
