/*
 * Drives SearchString with queued keys on a fake screen and checks what it returns and leaves
 * behind. A test builds a list, sets the cursor in BrowseState, queues the keys and then calls the
 * search, which takes them from the queue while it runs. The results are read from the globals
 * BrowseState, SearchText and ScreenMemory. The fixture resets the screen, the search text and the
 * document lists but not BrowseState, so a test must call CursorOn before it searches. In contents
 * mode the search also reads DocLines and TocLineNo, which MakeDocument fills together with
 * TocLines.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/app.h"
#include "config/config.h"
#include "dialogs/dialogs.h"
#include "fake/fake_device.h"
#include "screen/screen.h"
#include "viewer/viewer.h"

namespace {

// Pads the text with blanks to the record's fixed width; a longer text is cut at record.size().
LineRecord Record(const std::string& text) {
  LineRecord record;
  record.fill(' ');
  for (std::size_t i = 0; i < text.size() && i < record.size(); ++i) record[i] = text[i];
  return record;
}

// A list of count records, all "line", with some records given their own text.
LineList ListOf(int count, const std::vector<std::pair<int, std::string>>& texts = {}) {
  // Records count from 1, so element 0 is only a filler and the list is one longer than count.
  LineList lines(static_cast<std::size_t>(count) + 1, Record("line"));
  for (const auto& [index, text] : texts) lines[static_cast<std::size_t>(index)] = Record(text);
  return lines;
}

// The browser's state for a cursor on the given record of the list.
void CursorOn(int index, int count) {
  // A list under 23 records fits on one page: its top is record 1 and its bottom the last record,
  // and record 1 stands on row 2.
  if (count < 23) {
    BrowseState = {1, static_cast<int16_t>(count), static_cast<int16_t>(index + 1), 1};
  } else {
    // The cursor record becomes the top of the page unless fewer than 23 records remain from it
    // on. For record 39 of 40 the top stops at 18, the bottom is 40 and the row is 39 - 18 + 2 =
    // 23.
    const int top = index <= count - 22 ? index : count - 22;
    BrowseState = {static_cast<int16_t>(top), static_cast<int16_t>(top + 22),
                   static_cast<int16_t>(index - top + 2), 1};
  }
}

// The cast to uint8_t keeps letters above 0x7F from going negative where char is signed.
void Type(const std::string& text) {
  for (char c : text) FakeQueueKey(CharKey(static_cast<uint8_t>(c)));
}

// F7 as the browser calls it; the keys are queued beforehand.
bool RunSearch(const LineList& lines, int16_t mode) {
  // Element 0 is no record, hence the minus one. The last argument is the number of records on a
  // page, at most 23.
  const auto count = static_cast<int16_t>(lines.size() - 1);
  return SearchString(lines, mode, count, count < 23 ? count : int16_t{23});
}

// Types a new search text and Enter.
bool SearchFor(const LineList& lines, int16_t mode, const std::string& text) {
  Type(text + "\r");
  return RunSearch(lines, mode);
}

// F7 and Enter on the text the prompt offers.
bool SearchAgain(const LineList& lines, int16_t mode) {
  FakeQueueKey(CharKey(KeyEnter));
  return RunSearch(lines, mode);
}

// A failure is reported at these lines and not at the caller, so the table tests name their case
// with SCOPED_TRACE.
void ExpectPosition(int top, int bottom, int row, int col) {
  EXPECT_EQ(BrowseState.top, top);
  EXPECT_EQ(BrowseState.bottom, bottom);
  EXPECT_EQ(BrowseState.row, row);
  EXPECT_EQ(BrowseState.col, col);
}

// Gives the cells differing letters and each 80-cell row its own attribute, so that a box restored
// wrongly or one row off shows in a memcmp. Byte 160, the start of row 2, gets 'c' (80 % 26 = 2)
// and attribute 2.
void FillScreen() {
  for (int i = 0; i < ScreenBytes; i += 2) {
    ScreenMemory[i] = static_cast<uint8_t>('a' + (i / 2) % 26);
    ScreenMemory[i + 1] = static_cast<uint8_t>(i / 160 + 1);
  }
}

// Leaves DocLines, TocLines and TocLineNo with the filler and one record, so a document made by
// one test can't be found by the next.
class StringSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeReset();
    FillScreen();
    SearchText.clear();
    DocLines = LineList(2);
    TocLines = LineList(2);
    TocLineNo = std::vector<int16_t>(2);
  }
};

TEST_F(StringSearchTest, FindsTheTextWhateverTheCaseOfItsLetters) {
  struct CaseOfLetters {
    const char* name;
    std::string typed;
    std::string record;
    // Counted from 1 at the first letter of the match: "an echo area" gives 4.
    int column;
  };
  const std::vector<CaseOfLetters> cases = {
      {"cyrillic capitals find small letters", "\x8F\x90\x80\x82\x88\x8B\x80",
       "3. \xAF\xE0\xA0\xA2\xA8\xAB\xA0 \xAA\xAE\xAD\xE4", 4},
      {"cyrillic capitals find a capital initial", "\x8F\x90\x80\x82\x88\x8B\x80",
       "   \x8F\xE0\xA0\xA2\xA8\xAB\xA0", 4},
      {"cyrillic small letters find capitals", "\xAF\xE0\xA0\xA2\xA8\xAB\xA0",
       "\x8F\x90\x80\x82\x88\x8B\x80", 1},
      {"yo in either case", "\xF1\xAB\xAA\xA0", "\xF0\x8B\x8A\x80", 1},
      {"latin capitals find small letters", "ECHO", "an echo area", 4},
      {"latin small letters find capitals", "echo", "THE ECHOMAIL", 5},
  };
  for (const CaseOfLetters& c : cases) {
    SCOPED_TRACE(c.name);
    FakeReset();
    // The prompt offers the last search text, so it is emptied to start each case from a blank
    // field.
    SearchText.clear();
    const LineList lines = ListOf(40, {{6, c.record}});
    CursorOn(1, 40);
    EXPECT_TRUE(SearchFor(lines, SectionMode, c.typed));
    ExpectPosition(6, 28, 2, c.column);
  }
}

TEST_F(StringSearchTest, TrimsTheTypedTextAndSearchesWithoutItsBlanks) {
  // Record 9 has two blanks on either side of the word, so a search with the blanks kept would
  // land there. The trimmed text stops earlier, at record 6, column 3.
  const LineList lines = ListOf(40, {{6, "x echo y"}, {9, "x  echo  y"}});
  CursorOn(1, 40);
  EXPECT_TRUE(SearchFor(lines, SectionMode, "  echo  "));
  EXPECT_EQ(SearchText, "echo");
  ExpectPosition(6, 28, 2, 3);
}

TEST_F(StringSearchTest, ABlankOnlyTextCancelsAndLeavesTheSearchTextEmpty) {
  // The run of blanks in record 6 would match if the typed blanks were searched for, and the
  // cursor would move.
  const LineList lines = ListOf(40, {{6, "a     b"}});
  CursorOn(3, 40);
  const BrowsePosition before = BrowseState;
  uint8_t screen[ScreenBytes];
  std::memcpy(screen, ScreenMemory, ScreenBytes);
  EXPECT_FALSE(SearchFor(lines, SectionMode, "   "));
  EXPECT_EQ(SearchText, "");
  ExpectPosition(before.top, before.bottom, before.row, before.col);
  EXPECT_EQ(std::memcmp(screen, ScreenMemory, ScreenBytes), 0);
}

TEST_F(StringSearchTest, EscKeepsTheEditedTextWithoutSearching) {
  // Record 6 holds the text, so a search made in spite of Esc would return true and move the
  // cursor.
  const LineList lines = ListOf(40, {{6, "echo"}});
  CursorOn(3, 40);
  const BrowsePosition before = BrowseState;
  uint8_t screen[ScreenBytes];
  std::memcpy(screen, ScreenMemory, ScreenBytes);
  Type(" echo \x1B");
  EXPECT_FALSE(RunSearch(lines, SectionMode));
  EXPECT_EQ(SearchText, "echo");
  ExpectPosition(before.top, before.bottom, before.row, before.col);
  EXPECT_EQ(std::memcmp(screen, ScreenMemory, ScreenBytes), 0);
}

TEST_F(StringSearchTest, ThePromptOffersTheSearchTextAndIsRemovedAfterwards) {
  SearchText = "echo";
  const LineList lines = ListOf(40, {{6, "echo"}});
  CursorOn(1, 40);
  uint8_t screen[ScreenBytes];
  std::memcpy(screen, ScreenMemory, ScreenBytes);
  std::string field;
  // The field has to be read while the prompt waits for a key, since it is gone when RunSearch
  // returns. Columns 9 to 14 take in two blanks after the word, which shows that nothing else
  // follows it.
  FakeOnWait([&] { field = TextAt(9, 9, 14); });
  FakeQueueKey(CharKey(KeyEsc));
  EXPECT_FALSE(RunSearch(lines, SectionMode));
  EXPECT_EQ(field, "echo  ");
  EXPECT_EQ(std::memcmp(screen, ScreenMemory, ScreenBytes), 0);
}

TEST_F(StringSearchTest, SearchesAfterTheCursorRecordAndRoundToIt) {
  struct Order {
    const char* name;
    std::vector<std::pair<int, std::string>> texts;
    int cursor;
    int found;
  };
  // The order is cursor + 1 to the end, then record 1 up to and including the cursor record. With
  // matches in 2 and 5 and the cursor on 5, the search therefore finds 2.
  const std::vector<Order> cases = {
      {"the next record after the cursor", {{3, "echo"}, {7, "echo"}, {12, "echo"}}, 3, 7},
      {"round to the start before the cursor record", {{2, "echo"}, {5, "echo"}}, 5, 2},
      {"the cursor record last of all", {{5, "echo"}}, 5, 5},
      {"the last record from the one before", {{40, "echo"}}, 39, 40},
  };
  for (const Order& c : cases) {
    SCOPED_TRACE(c.name);
    FakeReset();
    const LineList lines = ListOf(40, c.texts);
    CursorOn(c.cursor, 40);
    EXPECT_TRUE(SearchFor(lines, SectionMode, "echo"));
    EXPECT_EQ(BrowseState.top + BrowseState.row - 2, c.found);
  }
}

// Record 5 has a second match at column 10, but the next search begins with the record after the
// cursor's and finds record 9.
TEST_F(StringSearchTest, TwoOccurrencesInOneRecordMoveTheNextSearchToTheNextRecord) {
  const LineList lines = ListOf(60, {{5, "echo and echo"}, {9, "..echo"}});
  CursorOn(1, 60);
  EXPECT_TRUE(SearchFor(lines, SectionMode, "echo"));
  ExpectPosition(5, 27, 2, 1);
  EXPECT_TRUE(SearchAgain(lines, SectionMode));
  ExpectPosition(9, 31, 2, 3);
}

TEST_F(StringSearchTest, PositionsTheMatchOnRow2OrOnTheLastPage) {
  struct Placing {
    const char* name;
    int count;
    int match;
    int top, bottom, row;
  };
  // The match goes to the top if at least 23 records remain from it on, as 78 to 100 do. Otherwise
  // the last page is shown: record 90 of 100 with top 78 is on row 90 - 78 + 2 = 14.
  const std::vector<Placing> cases = {
      {"23 records from the match on", 100, 78, 78, 100, 2},
      {"in the last 22 records", 100, 90, 78, 100, 14},
      {"on the last record", 100, 100, 78, 100, 24},
      {"a list of 23 records", 23, 5, 1, 23, 6},
      {"a list under 23 records", 10, 5, 1, 10, 6},
      {"a list of one record", 1, 1, 1, 1, 2},
  };
  for (const Placing& c : cases) {
    SCOPED_TRACE(c.name);
    FakeReset();
    const LineList lines = ListOf(c.count, {{c.match, "   echo"}});
    // The cursor starts away from the match, except in the list of one record, where the match is
    // found only by coming round to the cursor record.
    CursorOn(c.count == 1 ? 1 : (c.match == 1 ? 2 : 1), c.count);
    EXPECT_TRUE(SearchFor(lines, SectionMode, "echo"));
    ExpectPosition(c.top, c.bottom, c.row, 4);
  }
}

TEST_F(StringSearchTest, NothingFoundShowsTheErrorBoxOverTheInfoBoxThenRestoresTheScreen) {
  const LineList lines = ListOf(40);
  CursorOn(7, 40);
  const BrowsePosition before = BrowseState;
  uint8_t screen[ScreenBytes];
  std::memcpy(screen, ScreenMemory, ScreenBytes);
  std::string infoLine, errorLine, shownLine;
  // Each call overwrites the three strings, so the checks see the screen of the last wait, when
  // the error box is up.
  FakeOnWait([&] {
    infoLine = TextAt(8, 25, 57);
    errorLine = TextAt(12, 25, 57);
    shownLine = TextAt(13, 25, 57);
  });
  Type("absent\r");
  FakeQueueKey(CharKey(KeyEnter));  // closes the error box
  EXPECT_FALSE(RunSearch(lines, SectionMode));
  EXPECT_NE(infoLine.find("Searching for string"), std::string::npos);
  EXPECT_NE(errorLine.find("Can't find the string"), std::string::npos);
  EXPECT_NE(shownLine.find("\"absent\""), std::string::npos);
  ExpectPosition(before.top, before.bottom, before.row, before.col);
  EXPECT_EQ(std::memcmp(screen, ScreenMemory, ScreenBytes), 0);
  // A failed search still keeps its text for the next prompt.
  EXPECT_EQ(SearchText, "absent");
}

// The limit is 20 characters. A text of 21 is shown as its first 15 and three dots, 18 in all.
TEST_F(StringSearchTest, TheMessageShowsUpTo20CharactersWholeAndCutsLongerOnes) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"abcdefghijklmnopqrst", "\"abcdefghijklmnopqrst\""},
      {"abcdefghijklmnopqrstu", "\"abcdefghijklmno...\""},
  };
  for (const auto& [typed, shown] : cases) {
    SCOPED_TRACE(typed);
    FakeReset();
    const LineList lines = ListOf(30);
    CursorOn(1, 30);
    std::string shownLine;
    // Takes the whole row, so the check doesn't depend on where the box puts the text.
    FakeOnWait([&] { shownLine = TextAt(13, 1, 80); });
    Type(typed + "\r");
    FakeQueueKey(CharKey(KeyEnter));
    EXPECT_FALSE(RunSearch(lines, SectionMode));
    EXPECT_NE(shownLine.find(shown), std::string::npos);
  }
}

// A document of 190 lines: the title and the part before the first heading
// up to line 39, then 30 sections of five lines, their headings on lines 40,
// 45, ...; contents rows 1 to 10 are header rows, rows 11 to 40 the entries.
constexpr int ContentsCount = 40;

int HeadingLineOf(int entry) { return 40 + 5 * (entry - 11); }

void MakeDocument(const std::vector<std::pair<int, std::string>>& docTexts,
                  const std::vector<std::pair<int, std::string>>& tocTexts = {}) {
  DocLines = ListOf(190, docTexts);
  TocLines = ListOf(ContentsCount, tocTexts);
  TocLineNo.assign(ContentsCount + 1, 0);
  for (int entry = 11; entry <= ContentsCount; ++entry)
    TocLineNo[static_cast<std::size_t>(entry)] = static_cast<int16_t>(HeadingLineOf(entry));
}

// Undoes CursorOn: the top record is on row 2, so top 18 and row 14 mean record 30.
int CursorIndex() { return BrowseState.top + BrowseState.row - 2; }

TEST_F(StringSearchTest, InTheContentsATextInASectionLandsOnItsEntryAtColumn8) {
  MakeDocument({{HeadingLineOf(15) + 2, "some echo rules"}});
  CursorOn(11, ContentsCount);
  EXPECT_TRUE(SearchFor(TocLines, ContentsMode, "echo"));
  ExpectPosition(15, 37, 2, 8);
}

TEST_F(StringSearchTest, InTheContentsATextBeforeTheFirstHeadingLandsOnHeaderRow10) {
  MakeDocument({{20, "echo"}});
  CursorOn(11, ContentsCount);
  EXPECT_TRUE(SearchFor(TocLines, ContentsMode, "echo"));
  ExpectPosition(10, 32, 2, 8);
}

TEST_F(StringSearchTest, InTheContentsAMatchOnAHeadingLineLandsOnTheEntryBeforeIt) {
  MakeDocument({{HeadingLineOf(15), "echo"}});
  CursorOn(11, ContentsCount);
  EXPECT_TRUE(SearchFor(TocLines, ContentsMode, "echo"));
  EXPECT_EQ(CursorIndex(), 14);
}

TEST_F(StringSearchTest, InTheContentsTheListIsSearchedBeforeTheDocument) {
  MakeDocument({{HeadingLineOf(12) + 1, "echo"}}, {{30, "   5.1  echo"}});
  CursorOn(11, ContentsCount);
  EXPECT_TRUE(SearchFor(TocLines, ContentsMode, "echo"));
  EXPECT_EQ(CursorIndex(), 30);
  EXPECT_EQ(BrowseState.col, 9);
  EXPECT_EQ(BrowseState.row, 24 - (ContentsCount - 30));
}

TEST_F(StringSearchTest, InTheContentsTheCursorOnTheLastRecordSearchesTheDocumentFromLine1) {
  MakeDocument({{20, "echo"}, {HeadingLineOf(ContentsCount) + 2, "echo"}});
  CursorOn(ContentsCount, ContentsCount);
  EXPECT_TRUE(SearchFor(TocLines, ContentsMode, "echo"));
  EXPECT_EQ(CursorIndex(), 10);
}

TEST_F(StringSearchTest, InTheContentsRepeatedSearchesStepThroughTheSectionsAndRound) {
  MakeDocument({{HeadingLineOf(15) + 1, "echo"}, {HeadingLineOf(15) + 3, "echo"},
                {HeadingLineOf(25) + 2, "echo"}});
  CursorOn(11, ContentsCount);
  EXPECT_TRUE(SearchFor(TocLines, ContentsMode, "echo"));
  EXPECT_EQ(CursorIndex(), 15);
  EXPECT_TRUE(SearchAgain(TocLines, ContentsMode));
  EXPECT_EQ(CursorIndex(), 25);
  EXPECT_TRUE(SearchAgain(TocLines, ContentsMode));
  EXPECT_EQ(CursorIndex(), 15);
}

TEST_F(StringSearchTest, InASectionTheDocumentIsNotSearched) {
  MakeDocument({{HeadingLineOf(15) + 2, "echo"}});
  const LineList section = ListOf(4);
  CursorOn(1, 4);
  Type("echo\r");
  FakeQueueKey(CharKey(KeyEnter));  // closes the error box
  EXPECT_FALSE(RunSearch(section, SectionMode));
  ExpectPosition(1, 4, 2, 1);
}

}  // namespace
