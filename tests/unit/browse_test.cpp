/*
 * Checks the browser's key handling, scrolling, marking and percent figure on small lists made in
 * memory. A test queues keys on the fake device and runs Browse, while a callback stores what the
 * screen shows at each wait; the browse ends when a key makes Browse return or when the fake
 * throws because no keys are left. BrowseState outlives a browse, so a second one in the same test
 * goes on where the first stopped unless the test sets it again. Records count from 1, and screen
 * row r shows record top + r - 2.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "config/config.h"
#include "dialogs/dialogs.h"
#include "fake/fake_device.h"
#include "viewer/viewer.h"

namespace {


class BrowseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeReset();
    ColourSet = DefaultColours;
    // Zeros make Browse choose its own starting position, so nothing is left over from the test
    // before.
    BrowseState = BrowsePosition{0, 0, 0, 0};
  }
};

std::string Numbered(int index) {
  char text[24];
  std::snprintf(text, sizeof text, "Record %03d", index);
  return text;
}

// Records "Record 001" to "Record <count>".
LineList NumberedList(int count) {
  // Index 0 holds a blank filler, so that the index of a record is its number.
  LineList lines(1, ToRecord(""));
  for (int index = 1; index <= count; ++index) lines.push_back(ToRecord(Numbered(index)));
  return lines;
}

// A contents list: ten header rows, then entries of both levels.
LineList ContentsList() {
  LineList lines(1, ToRecord(""));
  for (int row = 1; row <= 10; ++row)
    lines.push_back(ToRecord(row == 1 || row == 10 ? "" : "Title"));
  // These become records 11 to 19: 1.0 is 11, 2.0 is 14, 3.0 is 15, 4.0 is 16, 5.0 is 18 and 6.0
  // is 19, with the sub-entries at 12, 13 and 17. When the list is shown from its first record,
  // each stands on screen row record + 1.
  for (const char* entry :
       {"1.0. FIRST", "   1.1. Sub one", "   1.2. Sub two", "2.0. SECOND", "3.0. THIRD",
        "4.0. FOURTH", "   4.1. Sub four", "5.0. FIFTH", "6.0. SIXTH"})
    lines.push_back(ToRecord(entry));
  return lines;
}

// What the browser showed while it waited for a key.
struct Picture {
  BrowsePosition position;
  std::string row2, row24, percent;
  int16_t cursorRow, cursorColumn;
  bool cursorVisible;
};

// Shared by the tests; TakePictures empties it before a browse, so index 0 belongs to the latest
// run.
std::vector<Picture> pictures;

void TakePictures() {
  pictures.clear();
  FakeOnWait([] {
    pictures.push_back({BrowseState, TextAt(2, 1, 10), TextAt(24, 1, 10), TextAt(1, 76, 78),
                        Cursor.row, Cursor.column, Cursor.visible});
  });
}

struct Outcome {
  bool returned;
  CommandCode command;
  // Read back after Browse, which stores the number of the opened record in it; when nothing opens
  // it keeps the value passed in.
  int16_t selection;
};

// Browses with the keys given; pictures[k] shows the browser after k keys.
Outcome BrowseWith(LineList& lines, int16_t mode, const std::vector<PcKey>& keys,
                   int16_t selection = 0) {
  for (const PcKey& key : keys) FakeQueueKey(key);
  TakePictures();
  CommandCode command = -1;
  try {
    Browse(lines, mode, selection, command);
  } catch (const FakeScriptEnded&) {
    return {false, command, selection};
  }
  return {true, command, selection};
}

std::string Shown(const OpenSetting& open) {
  std::string text = open.all ? "ALL" : "";
  for (const std::string& number : open.numbers) text += " " + number;
  return text;
}

std::vector<PcKey> Times(int count, PcKey key) {
  return std::vector<PcKey>(static_cast<std::size_t>(count), key);
}

TEST_F(BrowseTest, ContentsStartOnTheFirstEntryWithItsPercentFigure) {
  LineList lines = NumberedList(100);
  BrowseWith(lines, ContentsMode, {});
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].position.top, 1);
  EXPECT_EQ(pictures[0].position.bottom, 23);
  // The ten header rows are passed over: the cursor starts on record 11, which stands on row 11 -
  // 1 + 2 = 12, and 11 of 100 gives the figure 11.
  EXPECT_EQ(pictures[0].cursorRow, 12);
  EXPECT_EQ(pictures[0].cursorColumn, 1);
  EXPECT_TRUE(pictures[0].cursorVisible);
  EXPECT_EQ(Cursor.startLine, 6);
  EXPECT_EQ(Cursor.stopLine, 7);
  EXPECT_EQ(pictures[0].percent, " 11");
  EXPECT_EQ(TextAt(24, 1, 80), Numbered(23) + std::string(70, ' '));
  EXPECT_EQ(TextAt(25, 2, 5), "Help");
}

TEST_F(BrowseTest, PageDownAndUpStepByTwentyTwoRecords) {
  LineList lines = NumberedList(100);
  BrowseWith(lines, SectionMode, Times(5, ExtKey(KeyPgDn)));
  // The screen holds 23 records and a page step is 22, so one record stays in view. The top stops
  // at 100 - 22 = 78; from 67 a full step would give 89.
  const int expectedTops[] = {1, 23, 45, 67, 78, 78};
  ASSERT_EQ(pictures.size(), 6u);
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(pictures[k].position.top, expectedTops[k]) << "after " << k << " PgDn";
    EXPECT_EQ(pictures[k].position.bottom, expectedTops[k] + 22);
    EXPECT_EQ(pictures[k].row2, Numbered(expectedTops[k]));
    EXPECT_EQ(pictures[k].row24, Numbered(expectedTops[k] + 22));
    if (k > 0) {
      EXPECT_EQ(pictures[k].cursorRow, 24);
    }
  }

  // FakeReset leaves BrowseState alone, so the upward pages start from top 78. They stop at 1,
  // since 12 - 22 would fall before the list.
  FakeReset();
  BrowseWith(lines, SectionMode, Times(5, ExtKey(KeyPgUp)));
  const int tops[] = {78, 56, 34, 12, 1, 1};
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(pictures[k].row2, Numbered(tops[k])) << "after " << k << " PgUp";
    if (k > 0) {
      EXPECT_EQ(pictures[k].cursorRow, 2);
    }
  }
}

TEST_F(BrowseTest, PageMoveAtTheEndOfTheListRepaintsAwayEveryMarking) {
  LineList lines = NumberedList(30);
  // 0xFF switches the highlight on and off and takes no column here, so the word fills columns 1
  // to 6 and column 7 is back in the text colour.
  lines[25] = ToRecord("\xFFmarked\xFF plain");
  BrowseState = BrowsePosition{8, 30, 5, 1};
  BrowseWith(lines, SectionMode, {});
  EXPECT_EQ(AttrAt(19, 1), 30);  // record 25 stands on row 19
  EXPECT_EQ(AttrAt(19, 7), 27);

  // Top 8 is already the last page of 30 records, so PgDn cannot scroll and only takes the cursor
  // to row 24. The text is written again without its highlight.
  BrowseWith(lines, SectionMode, {ExtKey(KeyPgDn)});
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_EQ(pictures[1].position.top, 8);
  EXPECT_EQ(pictures[1].cursorRow, 24);
  EXPECT_EQ(TextAt(19, 1, 6), "marked");
  for (int column = 1; column <= 80; ++column) ASSERT_EQ(AttrAt(19, column), 27);
}

TEST_F(BrowseTest, HomeEndAndTheirControlFormsJumpToTheEnds) {
  LineList lines = NumberedList(100);
  BrowseWith(lines, SectionMode,
             {ExtKey(KeyEnd), ExtKey(KeyHome), ExtKey(KeyCtrlEnd), ExtKey(KeyCtrlHome)});
  ASSERT_EQ(pictures.size(), 5u);
  EXPECT_EQ(pictures[1].row2, Numbered(78));
  EXPECT_EQ(pictures[1].cursorRow, 24);
  EXPECT_EQ(pictures[1].percent, "100");
  EXPECT_EQ(pictures[2].row2, Numbered(1));
  EXPECT_EQ(pictures[2].cursorRow, 2);
  EXPECT_EQ(pictures[2].percent, "  1");
  EXPECT_EQ(pictures[3].row24, Numbered(100));
  EXPECT_EQ(pictures[4].row2, Numbered(1));
}

TEST_F(BrowseTest, ShortListNeverScrollsAndStopsOnItsLastRecord) {
  LineList lines = NumberedList(8);
  BrowseWith(lines, SectionMode,
             {ExtKey(KeyDown), ExtKey(KeyDown), ExtKey(KeyPgDn), ExtKey(KeyDown),
              ExtKey(KeyPgUp), ExtKey(KeyEnd), ExtKey(KeyHome), ExtKey(KeyUp)});
  ASSERT_EQ(pictures.size(), 9u);
  // The starting row, then one row per key. Record 8 stands on row 9, so PgDn and End stop there
  // and a further Down stays; PgUp and Home go back to row 2.
  const int rows[] = {2, 3, 4, 9, 9, 2, 9, 2, 2};
  for (std::size_t k = 0; k < 9; ++k) {
    EXPECT_EQ(pictures[k].cursorRow, rows[k]) << "after key " << k;
    EXPECT_EQ(pictures[k].position.top, 1);
    EXPECT_EQ(pictures[k].position.bottom, 8);
    EXPECT_EQ(pictures[k].row2, Numbered(1));
  }
  EXPECT_EQ(TextAt(10, 1, 80), std::string(80, ' '));
  EXPECT_EQ(AttrAt(24, 80), 27);
  EXPECT_EQ(pictures[0].percent, " 12");  // record 1 of 8
  EXPECT_EQ(pictures[3].percent, "100");
}

TEST_F(BrowseTest, ListOfExactlyTwentyThreeRecordsNeverScrolls) {
  LineList lines = NumberedList(23);
  // The 23 records fill rows 2 to 24, so the largest top is 23 - 22 = 1. The Downs after the 22nd
  // have no record to move to.
  std::vector<PcKey> keys = Times(30, ExtKey(KeyDown));
  keys.push_back(ExtKey(KeyPgDn));
  keys.push_back(ExtKey(KeyEnd));
  BrowseWith(lines, SectionMode, keys);
  for (const Picture& picture : pictures) {
    EXPECT_EQ(picture.position.top, 1);
    EXPECT_EQ(picture.row2, Numbered(1));
  }
  EXPECT_EQ(pictures.back().cursorRow, 24);
}

TEST_F(BrowseTest, DownOnTheLastRowScrollsOneRecord) {
  LineList lines = NumberedList(100);
  BrowseWith(lines, SectionMode, Times(23, ExtKey(KeyDown)));
  ASSERT_EQ(pictures.size(), 24u);
  // 22 steps bring the cursor from row 2 to row 24; the 23rd moves the list instead of the cursor.
  EXPECT_EQ(pictures[22].cursorRow, 24);
  EXPECT_EQ(pictures[22].position.top, 1);
  EXPECT_EQ(pictures[23].cursorRow, 24);
  EXPECT_EQ(pictures[23].position.top, 2);
  EXPECT_EQ(pictures[23].position.bottom, 24);
  EXPECT_EQ(pictures[23].row2, Numbered(2));
  EXPECT_EQ(pictures[23].row24, Numbered(24));
  EXPECT_EQ(TextAt(23, 1, 10), Numbered(23));
  EXPECT_EQ(TextAt(1, 1, 5), std::string(5, '\0'));  // the title row is not the browser's
}

TEST_F(BrowseTest, UpOnTheFirstRowScrollsBackAndStopsAtTheStart) {
  LineList lines = NumberedList(100);
  // Shows records 3 to 25 with the cursor on the first row. Two Ups scroll to top 2 and then 1,
  // and the third finds no record above.
  BrowseState = BrowsePosition{3, 25, 2, 1};
  BrowseWith(lines, SectionMode, Times(3, ExtKey(KeyUp)));
  EXPECT_EQ(pictures[1].row2, Numbered(2));
  EXPECT_EQ(pictures[1].row24, Numbered(24));
  EXPECT_EQ(pictures[2].row2, Numbered(1));
  EXPECT_EQ(TextAt(3, 1, 10), Numbered(2));
  EXPECT_EQ(pictures[3].position.top, 1);
  EXPECT_EQ(pictures[3].cursorRow, 2);
}

TEST_F(BrowseTest, DownOnTheLastRecordChangesNothing) {
  LineList lines = NumberedList(100);
  BrowseState = BrowsePosition{78, 100, 24, 7};
  BrowseWith(lines, SectionMode, {ExtKey(KeyDown)});
  EXPECT_EQ(pictures[1].position.top, 78);
  EXPECT_EQ(pictures[1].cursorRow, 24);
  EXPECT_EQ(pictures[1].cursorColumn, 7);
}

TEST_F(BrowseTest, PercentFigureRoundsInExtendedPrecisionHalfToEven) {
  struct Case {
    int record, count;
    const char* figure;
  };
  // 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives 38: halves go to the even number. Exact
  // arithmetic would make 59 of 200 a half as well and give 30; the figure is 29 because 0.295 has
  // no exact binary form.
  const Case cases[] = {{1, 100, "  1"},  {100, 100, "100"}, {1, 8, " 12"},  {3, 8, " 38"},
                        {59, 200, " 29"}, {23, 40, " 58"},   {1, 300, "  0"}};
  for (const Case& c : cases) {
    FakeReset();
    LineList lines = NumberedList(c.count);
    // Picks a position the browser could reach itself: record 59 of 200 stands at the top, on row
    // 2, while record 23 of 40 needs top 18, the last page, and so row 7.
    const int top = c.count < 23 ? 1 : std::min(c.record, c.count - 22);
    BrowseState = BrowsePosition{static_cast<int16_t>(top), static_cast<int16_t>(top + 22),
                                 static_cast<int16_t>(c.record - top + 2), 1};
    BrowseWith(lines, SectionMode, {});
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].percent, c.figure) << "record " << c.record << " of " << c.count;
  }
}

TEST_F(BrowseTest, ColumnMovesStopAtTheScreenEdges) {
  LineList lines = NumberedList(5);
  BrowseWith(lines, SectionMode, {ExtKey(KeyLeft), ExtKey(KeyRight), ExtKey(KeyRight)});
  EXPECT_EQ(pictures[1].cursorColumn, 1);
  EXPECT_EQ(pictures[3].cursorColumn, 3);

  FakeReset();
  BrowseState = BrowsePosition{1, 5, 2, 80};
  BrowseWith(lines, SectionMode, {ExtKey(KeyRight), ExtKey(KeyLeft), ExtKey(KeyPgDn)});
  EXPECT_EQ(pictures[1].cursorColumn, 80);
  EXPECT_EQ(pictures[2].cursorColumn, 79);
  // PgDn moves the cursor to another row but keeps its column.
  EXPECT_EQ(pictures[3].cursorColumn, 79);
}

TEST_F(BrowseTest, ContentsMarkOnlyRowsThatOpen) {
  LineList lines = ContentsList();
  // Past two sub-entries to "2.0.", which does not open: the sub-entry
  // above it loses its marking and the cursor row gets none.
  BrowseWith(lines, ContentsMode, {ExtKey(KeyDown), ExtKey(KeyDown), ExtKey(KeyDown)});
  ASSERT_EQ(pictures.size(), 4u);
  EXPECT_EQ(pictures[3].cursorRow, 15);
  for (int row = 2; row <= 24; ++row)
    for (const int column : {1, 40, 80}) EXPECT_EQ(AttrAt(row, column), 27) << row;
}

TEST_F(BrowseTest, ContentsMarkTheCursorRowWhenItOpens) {
  LineList lines = ContentsList();
  // A colour other than the default shows that the marking is taken from ColourSet.
  ColourSet.markAttr = 0x4E;
  BrowseWith(lines, ContentsMode, {ExtKey(KeyDown)});
  for (const int column : {1, 80}) {
    EXPECT_EQ(AttrAt(13, column), 0x4E);
    EXPECT_EQ(AttrAt(12, column), 27);
    EXPECT_EQ(AttrAt(14, column), 27);
  }
}

TEST_F(BrowseTest, EnterOpensOnlySubEntriesAndTheEntries3And5) {
  struct Case {
    int record;
    PcKey key;
    bool opens;
  };
  const Case cases[] = {
      {5, CharKey(KeyEnter), false},   // header row
      {10, CharKey(KeyEnter), false},  // the last header row
      {11, CharKey(KeyEnter), false},  // 1.0.
      {14, CharKey(KeyEnter), false},  // 2.0.
      {16, CharKey(KeyEnter), false},  // 4.0.
      {19, CharKey(KeyEnter), false},  // 6.0.
      {12, CharKey(KeyEnter), true},   // a sub-entry
      {15, CharKey(KeyEnter), true},   // 3.0.
      {18, CharKey(KeyEnter), true},   // 5.0.
      {17, CharKey(KeySpace), true},  {13, ExtKey(KeyIns), true},
  };
  for (const Case& c : cases) {
    FakeReset();
    LineList lines = ContentsList();
    BrowseState = BrowsePosition{1, 23, static_cast<int16_t>(c.record + 1), 4};
    // -5 is no record number, so it shows whether Browse stored a selection.
    const Outcome outcome = BrowseWith(lines, ContentsMode, {c.key}, -5);
    EXPECT_EQ(outcome.returned, c.opens) << "record " << c.record;
    if (!c.opens) {
      EXPECT_EQ(outcome.selection, -5);
      // One picture before the key and one after it: the key was read, and the browser went on
      // waiting.
      EXPECT_EQ(pictures.size(), 2u);
      continue;
    }
    // An ordinary key gives its character as the command; an extended key such as Ins, whose
    // character is 0, gives its scan code.
    EXPECT_EQ(outcome.command, c.key.character != 0 ? c.key.character : c.key.scanCode);
    EXPECT_EQ(outcome.selection, c.record);
    EXPECT_EQ(BrowseState.row, c.record + 1);
    EXPECT_EQ(BrowseState.col, 4);
  }
}

// OPEN in quorval.cfg: every top-level entry, or those it names by their
// first three characters, in place of 3.0 and 5.0; sub-entries open always,
// header rows never. The marking follows.
TEST_F(BrowseTest, TheOpenSettingDecidesWhichTopLevelEntriesOpen) {
  struct Case {
    OpenSetting open;
    std::vector<int> opening;  // the records that open, of 5 and 10 to 19
  };
  // The numbers given replace the default, so in the last case 3.0 and 5.0 (records 15 and 18) no
  // longer open; 7.0 matches no entry and changes nothing. The sub-entries 12, 13 and 17 open in
  // all three cases.
  const Case cases[] = {
      {DefaultOpen, {12, 13, 15, 17, 18}},
      {{true, {}}, {11, 12, 13, 14, 15, 16, 17, 18, 19}},
      {{false, {"1.0", "6.0", "7.0"}}, {11, 12, 13, 17, 19}},
  };
  for (const Case& c : cases) {
    OpenEntries = c.open;
    for (const int record : {5, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}) {
      FakeReset();
      LineList lines = ContentsList();
      BrowseState = BrowsePosition{1, 23, static_cast<int16_t>(record + 1), 1};
      const bool opens = std::find(c.opening.begin(), c.opening.end(), record) != c.opening.end();
      const Outcome outcome = BrowseWith(lines, ContentsMode, {CharKey(KeyEnter)});
      EXPECT_EQ(outcome.returned, opens) << Shown(c.open) << " record " << record;
      EXPECT_EQ(AttrAt(record + 1, 1), opens ? 30 : 27) << Shown(c.open) << " record " << record;
    }
  }
  // SetUp does not reset OpenEntries, so without this line the last setting would reach the tests
  // that follow.
  OpenEntries = DefaultOpen;
}

TEST_F(BrowseTest, EscAndF10LeaveEitherModeWithTheirCode) {
  for (const int16_t mode : {ContentsMode, SectionMode})
    for (const PcKey key : {CharKey(KeyEsc), ExtKey(KeyF10)}) {
      FakeReset();
      BrowseState = BrowsePosition{0, 0, 0, 0};
      LineList lines = ContentsList();
      const Outcome outcome = BrowseWith(lines, mode, {ExtKey(KeyDown), key});
      EXPECT_TRUE(outcome.returned);
      EXPECT_EQ(outcome.command, key.character != 0 ? 27 : 68);
      // Down moved the cursor one row from its start, which is row 12 in the contents and row 2 in
      // a section.
      EXPECT_EQ(BrowseState.row, mode == ContentsMode ? 13 : 3);
    }
}

TEST_F(BrowseTest, BackspaceClosesASectionButNotTheContents) {
  LineList lines = ContentsList();
  const Outcome section = BrowseWith(lines, SectionMode, {CharKey(KeyBackspace)});
  EXPECT_TRUE(section.returned);
  // Backspace is reported as Esc, so the caller gets the same code for both keys.
  EXPECT_EQ(section.command, KeyEsc);

  FakeReset();
  BrowseState = BrowsePosition{0, 0, 0, 0};
  const Outcome contents = BrowseWith(lines, ContentsMode, {CharKey(KeyBackspace), ExtKey(KeyF5)});
  EXPECT_FALSE(contents.returned);
  EXPECT_EQ(pictures.size(), 3u);
}

TEST_F(BrowseTest, EnterInASectionStripsOneLeadingSwitchAndMovesDown) {
  LineList lines = NumberedList(5);
  // Two switches in a row: Enter takes off the first, Space the second, and Ins finds none left
  // and only moves down.
  lines[1] = ToRecord("\xFF\xFFText");
  BrowseWith(
      lines, SectionMode,
      {CharKey(KeyEnter), ExtKey(KeyUp), CharKey(KeySpace), ExtKey(KeyUp), ExtKey(KeyIns)});
  ASSERT_EQ(pictures.size(), 6u);
  EXPECT_EQ(pictures[1].cursorRow, 3);
  EXPECT_EQ(RecordText(lines[1]), "Text" + std::string(76, ' '));
  // The screen shows the record as it was first written.
  EXPECT_EQ(CharAt(2, 1), 0xFF);
  EXPECT_EQ(CharAt(2, 2), 'T');
  EXPECT_EQ(AttrAt(2, 1), 30);
  EXPECT_EQ(pictures[5].cursorRow, 3);
}

TEST_F(BrowseTest, EnterInASectionStripsOnlyALeadingSwitch) {
  LineList lines = NumberedList(3);
  lines[1] = ToRecord("A\xFF");
  BrowseWith(lines, SectionMode, {CharKey(KeyEnter)});
  EXPECT_EQ(RecordText(lines[1]), "A\xFF" + std::string(78, ' '));
}

TEST_F(BrowseTest, F1ShowsTheHelpOfTheModeAndPutsTheScreenBack) {
  LineList lines = NumberedList(40);
  std::vector<std::string> helpRows;
  FakeQueueKey(ExtKey(KeyF1));
  FakeQueueKey(CharKey(KeyEsc));
  std::string before;
  int waits = 0;
  // The browser's first wait reads F1, the second wait is the help box reading Esc, and at the
  // third the browser finds no key and the fake throws. The callback is set here instead of
  // through BrowseWith because it has to tell these waits apart and keep the whole screen.
  FakeOnWait([&] {
    ++waits;
    if (waits == 1) before.assign(ScreenMemory, ScreenMemory + ScreenBytes);
    if (waits == 2) helpRows.push_back(TextAt(10, 13, 14));
  });
  int16_t selection = 0;
  CommandCode command = 0;
  EXPECT_THROW(Browse(lines, SectionMode, selection, command), FakeScriptEnded);
  EXPECT_EQ(waits, 3);
  ASSERT_EQ(helpRows.size(), 1u);
  EXPECT_EQ(helpRows[0], "F1");
  EXPECT_EQ(std::string(ScreenMemory, ScreenMemory + ScreenBytes), before);
}

TEST_F(BrowseTest, ListWithoutRecordsShowsOneBlankRecord) {
  // The list has only the filler at index 0. The browser then shows a blank record with the figure
  // 100, and the keys leave the cursor on row 2.
  LineList lines(1, ToRecord(""));
  BrowseWith(lines, SectionMode, {CharKey(KeyEnter), ExtKey(KeyEnd), ExtKey(KeyDown)});
  ASSERT_EQ(pictures.size(), 4u);
  EXPECT_EQ(pictures[0].percent, "100");
  EXPECT_EQ(pictures[3].cursorRow, 2);
  EXPECT_EQ(TextAt(2, 1, 80), std::string(80, ' '));
}

}  // namespace
