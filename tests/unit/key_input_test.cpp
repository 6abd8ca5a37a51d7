/*
 * Checks how the two key readers, WaitCommand and ReadEditKey, turn the same key into different
 * results. One table of keys drives both: each row scripts a key on the fake device and names what
 * either reader must return. The later tests cover input that is not a plain key press during a
 * wait: pastes, and keys typed before the reader was called.
 */
#include <gtest/gtest.h>

#include "dialogs/dialogs.h"
#include "fake/fake_device.h"
#include "screen/screen.h"

namespace {

class KeyInputTest : public ::testing::Test {
 protected:
  void SetUp() override { FakeReset(); }
};

// A mark for the table only: the test then expects the Enter queued behind the key.
constexpr CommandCode Ignored = -1;  // WaitCommand goes on waiting
// The Shift-state byte's bit of Ctrl, which the readers ignore.
constexpr uint8_t Ctrl = 0x04;

// In each row ReadEditKey gives either a command with character 0, or KeyNone with the character.
struct KeyCase {
  const char* what;
  PcKey key;
  uint8_t shift;
  CommandCode command;  // from WaitCommand
  CommandCode editCode;  // from ReadEditKey
  int16_t editChar;
};

// Rows that differ in one thing show what decides the result. The character '0' with a Shift bit
// set is Shift+Ins to ReadEditKey, without it a plain '0', and WaitCommand ignores both. Alt+] is
// not an ignored key: WaitCommand returns KeyNone for it after one wait. Codes above 127 must come
// out positive, 0xFF as 255 and not as -1.
const KeyCase keyCases[] = {
    {"W", CharKey('W'), 0, KeyF5, KeyNone, 'W'},
    {"w", CharKey('w'), 0, KeyF5, KeyNone, 'w'},
    {"capital Tse", CharKey(0x96), 0, KeyF5, KeyNone, 0x96},
    {"small tse", CharKey(0xE6), 0, KeyF5, KeyNone, 0xE6},
    {"Ctrl+Y", CharKey(KeyCtrlY), 0, KeyCtrlY, KeyCtrlY, 0},
    {"Esc", CharKey(KeyEsc), 0, KeyEsc, KeyEsc, 0},
    {"Enter", CharKey(KeyEnter), 0, KeyEnter, KeyEnter, 0},
    {"Backspace", CharKey(KeyBackspace), 0, KeyBackspace, KeyBackspace, 0},
    {"Space", CharKey(KeySpace), 0, KeySpace, KeyNone, ' '},
    {"Tab", CharKey(KeyTab), 0, Ignored, KeyTab, 0},
    {"A", CharKey('A'), 0, Ignored, KeyNone, 'A'},
    {"1", CharKey('1'), 0, Ignored, KeyNone, '1'},
    {"Ctrl+A", CharKey(1), 0, Ignored, KeyNone, 1},
    {"Alt+255 on the keypad", CharKey(0xFF), 0, Ignored, KeyNone, 255},
    {"keypad Ins with Num Lock on", CharKey('0'), 0, Ignored, KeyNone, '0'},
    {"Shift+keypad Ins with Num Lock off, right Shift", CharKey('0'), RightShiftHeld, Ignored, KeyShiftIns, 0},
    {"Shift+keypad Ins with Num Lock off, left Shift", CharKey('0'), LeftShiftHeld, Ignored, KeyShiftIns, 0},
    {"Ins", ExtKey(KeyIns), 0, KeyIns, KeyIns, 0},
    {"Shift+Ins, right Shift", ExtKey(KeyIns), RightShiftHeld, KeyIns, KeyShiftIns, 0},
    {"Shift+Ins, left Shift", ExtKey(KeyIns), LeftShiftHeld, KeyIns, KeyShiftIns, 0},
    {"Ctrl+Ins is no Shift+Ins", ExtKey(KeyIns), Ctrl, KeyIns, KeyIns, 0},
    {"Shift+Del", ExtKey(KeyDel), LeftShiftHeld, KeyDel, KeyDel, 0},
    {"Shift+A", CharKey('A'), LeftShiftHeld, Ignored, KeyNone, 'A'},
    {"Alt+]", ExtKey(KeyAltRightBracket), 0, KeyNone, KeyAltRightBracket, 0},
    {"Alt+D", ExtKey(KeyAltD), 0, KeyCtrlY, KeyAltD, 0},
    {"Alt+W", ExtKey(KeyAltW), 0, KeyF5, KeyAltW, 0},
    {"Alt+X", ExtKey(KeyAltX), 0, KeyEsc, KeyAltX, 0},
    {"Alt+P", ExtKey(KeyAltP), 0, KeyCtrlY, KeyAltP, 0},
    {"Alt+Q", ExtKey(KeyAltQ), 0, KeyAltQ, KeyAltQ, 0},
    {"F1", ExtKey(KeyF1), 0, KeyF1, KeyF1, 0},
    {"F5", ExtKey(KeyF5), 0, KeyF5, KeyF5, 0},
    {"F10", ExtKey(KeyF10), 0, KeyF10, KeyF10, 0},
    {"Home", ExtKey(KeyHome), 0, KeyHome, KeyHome, 0},
    {"Up", ExtKey(KeyUp), 0, KeyUp, KeyUp, 0},
    {"PgDn", ExtKey(KeyPgDn), 0, KeyPgDn, KeyPgDn, 0},
    {"Del", ExtKey(KeyDel), 0, KeyDel, KeyDel, 0},
    {"Ctrl+End", ExtKey(KeyCtrlEnd), 0, KeyCtrlEnd, KeyCtrlEnd, 0},
    {"Ctrl+Home", ExtKey(KeyCtrlHome), 0, KeyCtrlHome, KeyCtrlHome, 0},
};

TEST_F(KeyInputTest, WaitCommandMapsEachKeyByTheCommandTable) {
  for (const KeyCase& test : keyCases) {
    SCOPED_TRACE(test.what);
    // SetUp runs once for the whole table. Without this reset the Enter left over from a command
    // row would be read as the next row's key, and the waits would add up.
    FakeReset();
    FakeQueueKey(test.key, test.shift);
    // A key that is no command leaves WaitCommand waiting for the next one.
    FakeQueueKey(CharKey(KeyEnter));
    CommandCode code = -99;
    WaitCommand(code);
    EXPECT_EQ(code, test.command == Ignored ? CommandCode{KeyEnter} : test.command);
    // The count tells an ignored key from Enter itself: Tab ends in KeyEnter after 2 waits, the
    // Enter row in KeyEnter after 1.
    EXPECT_EQ(FakeWaits(), test.command == Ignored ? 2 : 1);
  }
}

TEST_F(KeyInputTest, ReadEditKeySplitsEachKeyIntoCommandOrCharacter) {
  for (const KeyCase& test : keyCases) {
    SCOPED_TRACE(test.what);
    FakeReset();
    FakeQueueKey(test.key, test.shift);
    CommandCode code = -99;
    // No row expects the character -99, so a reader that leaves it unset fails.
    int16_t character = -99;
    ReadEditKey(code, character);
    EXPECT_EQ(code, test.editCode);
    EXPECT_EQ(character, test.editChar);
    EXPECT_EQ(FakeWaits(), 1);
  }
}

TEST_F(KeyInputTest, WaitCommandGoesOnThroughKeysThatAreNoCommand) {
  for (const PcKey key : {CharKey('A'), CharKey('1'), CharKey(KeyTab)}) FakeQueueKey(key);
  FakeQueueKey(ExtKey(KeyUp));
  CommandCode code = 0;
  WaitCommand(code);
  EXPECT_EQ(code, KeyUp);
  EXPECT_EQ(FakeWaits(), 4);
}

TEST_F(KeyInputTest, WaitCommandDropsEveryPaste) {
  FakePasteAhead("\x1B");     // waiting when it is called
  // Typed as keys, these characters would be F5, Esc and Enter; pasted, none of them may act.
  FakeQueuePaste("W\x1B\r");  // coming during the wait
  FakeQueueKey(CharKey(KeyEnter));
  CommandCode code = 0;
  WaitCommand(code);
  EXPECT_EQ(code, KeyEnter);
  // One wait brings the second paste, the other the Enter. The carriage return in the paste would
  // have ended it after 1.
  EXPECT_EQ(FakeWaits(), 2);
  std::string text;
  // Dropped means gone: the paste must not turn up later in a field.
  EXPECT_FALSE(TakePaste(text));
}

TEST_F(KeyInputTest, ReadEditKeyDropsKeysTypedAheadButKeepsAPasteAndReportsIt) {
  FakeTypeAhead(CharKey('x'));
  FakePasteAhead("abc");
  CommandCode code = -99;
  int16_t character = -99;
  ReadEditKey(code, character);
  // The key came before the paste, yet the paste is what is reported, without any key scripted for
  // a wait.
  EXPECT_EQ(code, PasteCommand);
  EXPECT_EQ(character, 0);
  std::string text;
  // PasteCommand only announces the paste; the text is fetched separately with TakePaste.
  ASSERT_TRUE(TakePaste(text));
  EXPECT_EQ(text, "abc");

  FakeQueuePaste("d");
  ReadEditKey(code, character);
  EXPECT_EQ(code, PasteCommand) << "a paste during the wait";
  ASSERT_TRUE(TakePaste(text));
  EXPECT_EQ(text, "d");

  FakeQueueKey(CharKey('y'));
  ReadEditKey(code, character);
  EXPECT_EQ(code, KeyNone);
  EXPECT_EQ(character, 'y') << "the key typed ahead stayed dropped";
}

TEST_F(KeyInputTest, KeysTypedAheadAreDiscardedByBothReaders) {
  FakeTypeAhead(CharKey(KeyEnter));
  FakeTypeAhead(ExtKey(KeyF1));
  // Esc differs from both keys typed ahead, so the result shows which one was read.
  FakeQueueKey(CharKey(KeyEsc));
  CommandCode code = 0;
  WaitCommand(code);
  EXPECT_EQ(code, KeyEsc);

  FakeTypeAhead(CharKey('x'));
  FakeTypeAhead(ExtKey(KeyIns));
  // The same for ReadEditKey: 'x' or Ins coming through would show as another character or code.
  FakeQueueKey(CharKey('y'));
  int16_t character = 0;
  ReadEditKey(code, character);
  EXPECT_EQ(code, KeyNone);
  EXPECT_EQ(character, 'y');
}

}  // namespace
