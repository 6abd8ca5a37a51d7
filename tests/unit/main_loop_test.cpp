/*
 * Drives RunMainLoop with scripted keys and checks how contents and sections hand over to each
 * other, then checks the title that SectionTitle makes from a heading. RunWith queues the keys and
 * takes a Picture at every wait, so a test can look back at the state between any two keys. The
 * loop leaves only through an exception: the program's end, or a script with no keys left.
 * Positions are read as a top record plus a screen row, with the first record on row 2.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "config/config.h"
#include "dialogs/dialogs.h"
#include "document/document.h"
#include "fake/fake_device.h"
#include "viewer/viewer.h"
#include "viewer_document_fixture.h"

namespace {


// The viewer's fixture document: 38 contents rows, the last ones
// 3.0. (row 31), 4.0. (32), its sub-entries 4.1. to 4.5. (33 to 37), 5.0. (38).
class MainLoopTest : public ViewerDocumentTest {};

struct Picture {
  std::string title;
  BrowsePosition position;
  int16_t cursorColumn;
  uint8_t cursorRowAttr;
  std::string row2;
};

// Runs the main loop with the keys given; pictures[k] shows it after k keys.
// Returns the exit status, or -1 when the keys ran out first.
int RunWith(const std::vector<PcKey>& keys, std::vector<Picture>& pictures) {
  for (const PcKey& key : keys) FakeQueueKey(key);
  FakeOnWait([&] {
    // The row's colour is read at its first column, on whichever row BrowseState names at that
    // moment.
    pictures.push_back({TextAt(1, 1, 23), BrowseState, Cursor.column, AttrAt(BrowseState.row, 1),
                        TextAt(2, 1, 80)});
  });
  try {
    RunMainLoop();
  } catch (const FakeProgramEnded& end) {
    // The program's own end gives its status. A script that runs out falls through to -1, which
    // therefore can't be taken for a clean exit with 0.
    return end.status;
  } catch (const FakeScriptEnded&) {
  }
  return -1;
}

const std::string ContentsTitle = "Policy Viewer: CONTENTS";

TEST_F(MainLoopTest, ContentsComeBackWhereTheyWereLeft) {
  std::vector<Picture> pictures;
  RunWith({ExtKey(KeyPgDn), ExtKey(KeyUp), ExtKey(KeyRight), ExtKey(KeyRight),
           CharKey(KeyEnter), ExtKey(KeyDown), ExtKey(KeyRight), CharKey(KeyEsc)},
          pictures);
  // Eight keys give nine pictures, as the loop also waits once more after the last key.
  ASSERT_EQ(pictures.size(), 9u);
  EXPECT_EQ(pictures[0].title, ContentsTitle);
  EXPECT_EQ(pictures[0].position.row, 12);  // the first entry, record 11
  EXPECT_EQ(pictures[0].position.top, 1);

  const Picture& left = pictures[4];  // on "   4.5.", column 3
  // Record = top + row - 2, so 16 + 23 - 2 is 37, the entry 4.5.
  EXPECT_EQ(left.position.top, 16);
  EXPECT_EQ(left.position.row, 23);
  EXPECT_EQ(left.cursorColumn, 3);

  const Picture& section = pictures[5];
  EXPECT_EQ(section.title.substr(0, 4), "4.5 ");
  EXPECT_EQ(section.position.top, 1);
  EXPECT_EQ(section.position.row, 2);
  EXPECT_EQ(section.cursorColumn, 1);
  EXPECT_EQ(section.row2.substr(14, 3), "4.5");

  // Down and Right were pressed inside the section before Esc, and neither may show in the
  // position the contents return to.
  const Picture& back = pictures[8];
  EXPECT_EQ(back.title, ContentsTitle);
  EXPECT_EQ(back.position.top, left.position.top);
  EXPECT_EQ(back.position.bottom, left.position.bottom);
  EXPECT_EQ(back.position.row, left.position.row);
  EXPECT_EQ(back.cursorColumn, 3);
  EXPECT_EQ(back.cursorRowAttr, 30);
}

TEST_F(MainLoopTest, EverySectionOpensAtItsFirstLineAndF10OnlyClosesIt) {
  std::vector<PcKey> keys = {ExtKey(KeyEnd)};
  // End stands on record 38, and seven steps up lead to record 31.
  for (int up = 0; up < 7; ++up) keys.push_back(ExtKey(KeyUp));  // to "3.0."
  keys.push_back(CharKey(KeyEnter));
  keys.push_back(ExtKey(KeyPgDn));
  keys.push_back(ExtKey(KeyF10));
  for (int down = 0; down < 7; ++down) keys.push_back(ExtKey(KeyDown));  // to "5.0."
  keys.push_back(CharKey(KeyEnter));
  std::vector<Picture> pictures;
  EXPECT_EQ(RunWith(keys, pictures), -1);
  ASSERT_EQ(pictures.size(), 20u);

  const Picture& firstSection = pictures[9];
  EXPECT_EQ(firstSection.title.substr(0, 4), "3.0 ");
  EXPECT_EQ(firstSection.position.top, 1);
  // Rows 2 to 24 hold 23 lines, so the last page of 30 lines starts at 30 - 23 + 1 = 8.
  EXPECT_EQ(pictures[10].position.top, 8);  // PgDn in its 30 lines

  const Picture& contents = pictures[11];
  EXPECT_EQ(contents.title, ContentsTitle);
  EXPECT_EQ(contents.position.top, 16);
  // Again 16 + 17 - 2 = 31, so F10 came back to the entry "3.0." that had been opened.
  EXPECT_EQ(contents.position.row, 17);

  const Picture& secondSection = pictures[19];
  EXPECT_EQ(secondSection.title.substr(0, 4), "5.0 ");
  // The section before it was left at top 8, and none of that may carry over into this one.
  EXPECT_EQ(secondSection.position.top, 1);
  EXPECT_EQ(secondSection.position.bottom, 3);
  EXPECT_EQ(secondSection.position.row, 2);
}

TEST_F(MainLoopTest, EscAndF10InTheContentsEndTheProgram) {
  for (const PcKey key : {CharKey(KeyEsc), ExtKey(KeyF10)}) {
    // Both keys run in one test, so the second needs a fresh device.
    FakeReset();
    std::vector<Picture> pictures;
    EXPECT_EQ(RunWith({ExtKey(KeyDown), key}, pictures), 0);
    EXPECT_EQ(TextAt(1, 5, 41), TitleLine);
  }
}

TEST_F(MainLoopTest, SectionOpensWithTheConfiguredColours) {
  // Must be set before the loop starts drawing. The first colour is then looked for on row 1, the
  // second on row 2 and the fourth on row 25.
  ColourSet = ColourSetRecord{0x70, 0x07, 0x0F, 0x4E};
  std::vector<Picture> pictures;
  RunWith({ExtKey(KeyDown), CharKey(KeyEnter)}, pictures);
  ASSERT_EQ(pictures.size(), 3u);
  EXPECT_EQ(AttrAt(1, 1), 0x70);
  EXPECT_EQ(AttrAt(2, 1), 0x07);
  EXPECT_EQ(AttrAt(25, 2), 0x4E);
  // The rule line under the heading became a blank first line.
  EXPECT_EQ(pictures[2].row2, std::string(80, ' '));
}

class SectionTitleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DocLines.assign(3, ToRecord(""));
    TocLineNo.assign(12, 0);
    TocLineNo[11] = 2;
  }
  void TearDown() override {
    DocLines.assign(2, ToRecord(""));
    TocLineNo.assign(2, 0);
  }

  std::string TitleOf(const std::string& heading) {
    DocLines[2] = ToRecord(heading);
    return SectionTitle(11);
  }
};

TEST_F(SectionTitleTest, HeadingIsTrimmedAndShownInCapitals) {
  // "3.1 Правила" with a Latin y and Y among the Cyrillic letters.
  EXPECT_EQ(TitleOf("   3.1 \x8F\xE0\xA0\xA2\xA8\xAB\xA0 y Y z   "),
            "3.1 \x8F\x90\x80\x82\x88\x8B\x80 \x93 \x93 Z");
}

TEST_F(SectionTitleTest, HeadingLongerThanSeventyIsCutToSixtyEight) {
  const std::string seventy = "5.0 " + std::string(66, 'A');
  EXPECT_EQ(TitleOf(seventy), seventy);
  // A heading of 71 characters keeps 68 and gains three dots, so the title is again 71 long.
  EXPECT_EQ(TitleOf(seventy + "B"), seventy.substr(0, 68) + "...");
  // The length is taken after trimming: the blanks at the ends don't count towards the limit.
  EXPECT_EQ(TitleOf(" " + seventy + "B ").size(), 71u);
}

}  // namespace
