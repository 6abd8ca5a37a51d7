/*
 * Runs EditLine against the fake device and checks the text, ending key, cursor, bells and screen
 * cells it leaves. Most of the behaviour sits in the EditCases table, whose key sequences are
 * built from small Keys lists joined with operator+. A single test replays each row: it draws the
 * field, queues the keys or pastes, lets EditLine consume them and compares the outcome. Keys must
 * be queued and the wait callback set before EditLine is called, since the call returns only after
 * an ending key. Two further tests look at the screen during the wait, which the table can't show
 * in full.
 */
#include <gtest/gtest.h>

#include <vector>

#include "dialogs/dialogs.h"
#include "fake/fake_device.h"
#include "screen/screen.h"

namespace {

constexpr int16_t FieldRow = 9;
constexpr int16_t FieldColumn = 9;
constexpr uint8_t FieldColour = 48;

// One step of a script, either a key with its shift state or a paste. An empty paste means that
// the key is used, so a paste of no characters can't be expressed here.
struct EditKey {
  PcKey key;
  uint8_t shift;
  std::string paste = "";  // a paste (CP866) in place of the key
};

using Keys = std::vector<EditKey>;

Keys Typed(const std::string& text) {
  Keys keys;
  // The cast to uint8_t keeps CP866 codes from 80h up from turning negative where char is signed.
  for (char c : text) keys.push_back({CharKey(static_cast<uint8_t>(c)), 0});
  return keys;
}

// Takes the left list by value and appends to it, so the shared constants below can be used in
// many rows without changing.
Keys operator+(Keys left, const Keys& right) {
  left.insert(left.end(), right.begin(), right.end());
  return left;
}

Keys Extended(uint8_t scanCode) { return {{ExtKey(scanCode), 0}}; }
Keys Pasted(const std::string& text) { return {{PcKey{}, 0, text}}; }
Keys Character(uint8_t code) { return {{CharKey(code), 0}}; }

// These lists are built at start-up in the order they stand in, and EditCases copies them, so they
// must stay above the table.
const Keys Left = Extended(KeyLeft), Right = Extended(KeyRight), Home = Extended(KeyHome), End = Extended(KeyEnd);
const Keys Del = Extended(KeyDel), Up = Extended(KeyUp), PgDn = Extended(KeyPgDn), Ins = Extended(KeyIns);
const Keys F1 = Extended(KeyF1), F10 = Extended(KeyF10), AltX = Extended(KeyAltX), F11 = Extended(KeyF11);
const Keys CtrlLeft = Extended(KeyCtrlLeft), CtrlHome = Extended(KeyCtrlHome);
const Keys Tab = Character(KeyTab), Backspace = Character(KeyBackspace), Enter = Character(KeyEnter);
const Keys Esc = Character(KeyEsc), CtrlY = Character(KeyCtrlY);
// Carries the same key code as Ins. Only the shift state tells the two apart, yet EditLine must
// return KeyShiftIns for this one and KeyIns for the other.
const Keys ShiftIns = {{ExtKey(KeyIns), LeftShiftHeld}};

struct EditCase {
  const char* name;
  int16_t width;
  std::string entry;
  Keys keys;
  std::string text;        // returned
  CommandCode code;        // returned
  // Counted from 1 at the field's first column, so a field with typed text "ab" has its cursor on
  // cell 3.
  int cursorCell;          // where the cursor stood when the ending key came
  int bells;
  std::string screen;      // the field's first cells on the screen; "" = not checked
};

// The first character typed into an untouched field replaces the entry text: "hello" and x give
// "x". Right, Left, Backspace on cell 1 and even ignored keys such as Alt+X touch the field, after
// which typing inserts: Right and x give "hxello". Del doesn't touch it. Replaced letters remain
// as blanks that count until the end: "abc", x, End, y gives "x   y" with the cursor on cell 6.
// Blanks at the end are dropped from the returned text only, so typing "ab  " returns "ab" though
// the cursor stood on cell 5.
const std::vector<EditCase> EditCases = {
    {"typing at once replaces the text", 64, "hello", Typed("x") + Enter, "x", KeyEnter, 2, 0, "x    "},
    {"a cursor key first makes typing insert", 64, "hello", Right + Typed("x") + Enter, "hxello", KeyEnter, 3, 0, "hxello"},
    {"backspace on cell 1 touches the field", 64, "hello", Backspace + Typed("x") + Enter, "xhello", KeyEnter, 2, 0, "xhello"},
    {"del does not touch the field", 64, "hello", Del + Typed("x") + Enter, "x", KeyEnter, 2, 0, "x    "},
    {"typing into an empty field", 64, "", Typed("abc") + Enter, "abc", KeyEnter, 4, 0, "abc"},
    {"tab stops after the text", 64, "abc", Tab + Enter, "abc", KeyEnter, 4, 0, ""},
    {"tab moves eight cells", 64, "abcdefghijkl", Tab + Enter, "abcdefghijkl", KeyEnter, 9, 0, ""},
    {"end goes after the text", 64, "abc", End + Enter, "abc", KeyEnter, 4, 0, ""},
    {"right stops after the text", 64, "abc", End + Right + Enter, "abc", KeyEnter, 4, 0, ""},
    {"left stops on cell 1 and touches", 64, "abc", Left + Typed("x") + Enter, "xabc", KeyEnter, 2, 0, ""},
    {"home goes to cell 1", 64, "abc", End + Home + Typed("x") + Enter, "xabc", KeyEnter, 2, 0, ""},
    {"a full field rings and keeps its text", 5, "abcde", Typed("x") + Enter, "abcde", KeyEnter, 1, 1, "abcde"},
    {"end on a full field stands on its last cell", 5, "abcde", End + Enter, "abcde", KeyEnter, 5, 0, ""},
    {"tab on a full field stops on its last cell", 5, "abcde", Tab + Enter, "abcde", KeyEnter, 5, 0, ""},
    {"filling the last cell keeps the cursor in the field", 5, "abcd", End + Typed("e") + Right + Enter,
     "abcde", KeyEnter, 5, 0, "abcde"},
    {"del on a full field then typing replaces", 5, "abcde", Del + Typed("x") + Enter, "x", KeyEnter, 2, 0, "x    "},
    {"backspace after the text wipes the last letter", 64, "abc", End + Backspace + Enter, "ab", KeyEnter, 3, 0, "ab "},
    {"backspace inside the text", 64, "abc", Right + Backspace + Typed("x") + Enter, "xbc", KeyEnter, 2, 0, "xbc "},
    {"del after the text changes nothing", 64, "abc", End + Del + Enter, "abc", KeyEnter, 4, 0, "abc"},
    {"del inside the text", 64, "abc", Right + Del + Enter, "ac", KeyEnter, 2, 0, "ac "},
    {"backspace on an empty field", 64, "", Backspace + Enter, "", KeyEnter, 1, 0, ""},
    {"blanks of a replacement count as text", 64, "abc", Typed("x") + End + Typed("y") + Enter, "x   y", KeyEnter, 6, 0,
     "x   y"},
    {"typed blanks at the end are dropped", 64, "", Typed("ab  ") + Enter, "ab", KeyEnter, 5, 0, ""},
    {"leading blanks stay", 64, "  ab  ", Enter, "  ab", KeyEnter, 1, 0, ""},
    {"esc returns the edited text", 64, "", Typed("ab") + Esc, "ab", KeyEsc, 3, 0, ""},
    {"f1 ends the editing", 64, "old", Typed("ab") + F1, "ab", KeyF1, 3, 0, ""},
    {"f10 ends the editing", 64, "", F10, "", KeyF10, 1, 0, ""},
    {"up ends the editing", 64, "", Typed("ab") + Up, "ab", KeyUp, 3, 0, ""},
    {"pgdn ends the editing", 64, "a", PgDn, "a", KeyPgDn, 1, 0, ""},
    {"ctrl+home ends the editing", 64, "a", CtrlHome, "a", KeyCtrlHome, 1, 0, ""},
    {"ctrl+y ends the editing", 64, "a", CtrlY, "a", KeyCtrlY, 1, 0, ""},
    {"ins ends the editing", 64, "a", Ins, "a", KeyIns, 1, 0, ""},
    {"shift+ins ends the editing", 64, "a", ShiftIns, "a", KeyShiftIns, 1, 0, ""},
    {"alt+x is ignored but touches", 64, "hello", AltX + Typed("x") + Enter, "xhello", KeyEnter, 2, 0, ""},
    {"f11 is ignored but touches", 64, "hello", F11 + Typed("x") + Enter, "xhello", KeyEnter, 2, 0, ""},
    {"ctrl+left is ignored but touches", 64, "hello", CtrlLeft + Typed("x") + Enter, "xhello", KeyEnter, 2, 0, ""},
    {"control characters and 255 are typed", 64, "", Character(1) + Character(255) + Enter, "\x01\xFF", KeyEnter, 3,
     0, ""},
    {"a paste replaces an untouched text", 64, "hello", Pasted("ab  cd") + Enter, "ab  cd", KeyEnter, 7, 0,
     "ab  cd"},
    {"a paste after a cursor key is inserted", 64, "hello", Right + Pasted("xy") + Enter, "hxyello", KeyEnter, 4, 0,
     "hxyello"},
    {"a paste goes on after typed text", 64, "", Typed("a") + Pasted("bc") + Typed("d") + Enter, "abcd", KeyEnter, 5,
     0, "abcd"},
    {"a paste is cut to the field without a bell", 5, "ab", End + Pasted("cdefgh") + Enter, "abcde", KeyEnter, 5, 0,
     "abcde"},
    {"a paste into a full field changes nothing", 5, "abcde", End + Pasted("x") + Enter, "abcde", KeyEnter, 5, 0,
     "abcde"},
};

class LineEditorTest : public ::testing::Test {
 protected:
  void SetUp() override { FakeReset(); }
};

// The field as the search prompt leaves it: blanks in the field colour.
void DrawField(int16_t width) {
  for (int column = FieldColumn; column < FieldColumn + width; ++column) {
    // A cell takes two bytes, the character first and its colour after it. The colour has to be
    // there beforehand, as the tests expect the field to keep it.
    ScreenMemory[CellOffset(FieldRow, column)] = ' ';
    ScreenMemory[CellOffset(FieldRow, column) + 1] = FieldColour;
  }
}

TEST_F(LineEditorTest, EveryKeySequenceGivesItsTextCodeCursorAndBell) {
  for (const EditCase& edit : EditCases) {
    SCOPED_TRACE(edit.name);
    // All rows run inside one test, so the fixture's SetUp comes only once. Without this reset the
    // keys and the bell count of one row would reach into the next.
    FakeReset();
    DrawField(edit.width);
    for (const EditKey& key : edit.keys) {
      // The paste decides which queue call is made; the key of a pasted step is just a filler.
      if (key.paste.empty())
        FakeQueueKey(key.key, key.shift);
      else
        FakeQueuePaste(key.paste);
    }
    int cursorCell = 0;
    // Runs at every wait and overwrites the value, so what remains is the cell at the last wait,
    // the one that the ending key answered. For x and Enter the column is 9 and then 10, which
    // gives cell 2.
    FakeOnWait([&] { cursorCell = Cursor.column - FieldColumn + 1; });

    std::string text = edit.entry;
    CommandCode code = 0;
    EditLine(FieldRow, FieldColumn, edit.width, text, code);

    EXPECT_EQ(text, edit.text);
    EXPECT_EQ(code, edit.code);
    EXPECT_EQ(cursorCell, edit.cursorCell);
    EXPECT_EQ(FakeBells(), edit.bells);
    // The cursor is shown for the wait only and must be hidden again on return, whichever key
    // ended the editing.
    EXPECT_FALSE(Cursor.visible);
    // The end column is inclusive, hence the 1 taken off: "abc" is read from columns 9 to 11.
    if (!edit.screen.empty()) {
      EXPECT_EQ(TextAt(FieldRow, FieldColumn, FieldColumn + static_cast<int>(edit.screen.size()) - 1),
                edit.screen);
    }
  }
}

TEST_F(LineEditorTest, WritesInTheFieldColourAndShowsAnUnderlineCursorWhileWaiting) {
  DrawField(64);
  // Gives the first cell behind the field a colour of its own, so that a write one cell too far
  // shows up below.
  ScreenMemory[CellOffset(FieldRow, FieldColumn + 64) + 1] = 27;
  FakeQueueKey(CharKey('a'));
  FakeQueueKey(CharKey(KeyEnter));
  bool shownAsUnderline = true;
  FakeOnWait([&] {
    // The results are joined with "and" over all waits, so one wait with a hidden or misplaced
    // cursor fails the test.
    shownAsUnderline = shownAsUnderline && Cursor.visible && Cursor.row == FieldRow &&
                       Cursor.startLine == 12 && Cursor.stopLine == 13;
  });
  std::string text = "old text";
  CommandCode code = 0;
  EditLine(FieldRow, FieldColumn, 64, text, code);

  EXPECT_TRUE(shownAsUnderline);
  // Covers the whole width because replacing "old text" also blanks cells that the new letter
  // doesn't reach.
  for (int column = FieldColumn; column < FieldColumn + 64; ++column) EXPECT_EQ(AttrAt(FieldRow, column), FieldColour);
  EXPECT_EQ(AttrAt(FieldRow, FieldColumn + 64), 27);
  EXPECT_EQ(CharAt(FieldRow, FieldColumn), 'a');
}

TEST_F(LineEditorTest, OffersTheEntryTextInTheField) {
  DrawField(64);
  std::string seen;
  // Esc is the only key queued, so this reads the field before any editing. Seven cells take in
  // the three letters and four of the blanks behind them.
  FakeOnWait([&] { seen = TextAt(FieldRow, FieldColumn, FieldColumn + 6); });
  FakeQueueKey(CharKey(KeyEsc));
  std::string text = "abc";
  CommandCode code = 0;
  EditLine(FieldRow, FieldColumn, 64, text, code);
  EXPECT_EQ(seen, "abc    ");
}

}  // namespace
