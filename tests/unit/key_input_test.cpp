/*
 * Feeds fake keys and pastes to the two key readers, WaitCommand and ReadEditKey, and checks what
 * each makes of them. One table drives both: WaitCommand keeps waiting until a key maps to a
 * command, while ReadEditKey returns after a single key with either a code or a character. Further
 * tests tell input that was there before the call (FakeTypeAhead, FakePasteAhead) from input that
 * comes during the wait (FakeQueueKey, FakeQueuePaste).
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

// Zero can't serve as the marker, because Alt+] gives command code 0.
constexpr CommandCode Ignored = -1;  // WaitCommand goes on waiting
constexpr uint8_t RightShift = 0x01, LeftShift = 0x02, Ctrl = 0x04;

// One of editCode and editChar is 0 in every row, so a caller can tell a command from a character
// even where the numbers coincide: Alt+D gives code 32, Space gives character 32.
struct KeyCase {
  const char* what;
  PcKey key;
  uint8_t shift;
  CommandCode command;  // from WaitCommand
  CommandCode editCode;  // from ReadEditKey
  int16_t editChar;
};

// Shift+Ins gives edit code 1082, that is 82 + 1000, for either Shift key. With Num Lock off the
// keypad delivers it as the character '0', so '0' with a Shift down counts as Shift+Ins and
// without one as a digit.
const KeyCase keyCases[] = {
    {"W", CharKey('W'), 0, 63, 0, 'W'},
    {"w", CharKey('w'), 0, 63, 0, 'w'},
    {"capital Tse", CharKey(0x96), 0, 63, 0, 0x96},
    {"small tse", CharKey(0xE6), 0, 63, 0, 0xE6},
    {"Ctrl+Y", CharKey(25), 0, 25, 25, 0},
    {"Esc", CharKey(27), 0, 27, 27, 0},
    {"Enter", CharKey(13), 0, 13, 13, 0},
    {"Backspace", CharKey(8), 0, 8, 8, 0},
    {"Space", CharKey(32), 0, 32, 0, 32},
    {"Tab", CharKey(9), 0, Ignored, 9, 0},
    {"A", CharKey('A'), 0, Ignored, 0, 'A'},
    {"1", CharKey('1'), 0, Ignored, 0, '1'},
    {"Ctrl+A", CharKey(1), 0, Ignored, 0, 1},
    {"Alt+255 on the keypad", CharKey(0xFF), 0, Ignored, 0, 255},
    {"keypad Ins with Num Lock on", CharKey('0'), 0, Ignored, 0, '0'},
    {"Shift+keypad Ins with Num Lock off, right Shift", CharKey('0'), RightShift, Ignored, 1082, 0},
    {"Shift+keypad Ins with Num Lock off, left Shift", CharKey('0'), LeftShift, Ignored, 1082, 0},
    {"Ins", ExtKey(82), 0, 82, 82, 0},
    {"Shift+Ins, right Shift", ExtKey(82), RightShift, 82, 1082, 0},
    {"Shift+Ins, left Shift", ExtKey(82), LeftShift, 82, 1082, 0},
    {"Ctrl+Ins is no Shift+Ins", ExtKey(82), Ctrl, 82, 82, 0},
    {"Shift+Del", ExtKey(83), LeftShift, 83, 83, 0},
    {"Shift+A", CharKey('A'), LeftShift, Ignored, 0, 'A'},
    {"Alt+]", ExtKey(27), 0, 0, 27, 0},
    {"Alt+D", ExtKey(32), 0, 25, 32, 0},
    {"Alt+W", ExtKey(17), 0, 63, 17, 0},
    {"Alt+X", ExtKey(45), 0, 27, 45, 0},
    {"Alt+P", ExtKey(25), 0, 25, 25, 0},
    {"Alt+Q", ExtKey(16), 0, 16, 16, 0},
    {"F1", ExtKey(59), 0, 59, 59, 0},
    {"F5", ExtKey(63), 0, 63, 63, 0},
    {"F10", ExtKey(68), 0, 68, 68, 0},
    {"Home", ExtKey(71), 0, 71, 71, 0},
    {"Up", ExtKey(72), 0, 72, 72, 0},
    {"PgDn", ExtKey(81), 0, 81, 81, 0},
    {"Del", ExtKey(83), 0, 83, 83, 0},
    {"Ctrl+End", ExtKey(117), 0, 117, 117, 0},
    {"Ctrl+Home", ExtKey(119), 0, 119, 119, 0},
};

TEST_F(KeyInputTest, WaitCommandMapsEachKeyByTheCommandTable) {
  for (const KeyCase& test : keyCases) {
    SCOPED_TRACE(test.what);
    FakeReset();
    FakeQueueKey(test.key, test.shift);
    // A key that is no command leaves WaitCommand waiting for the next one.
    FakeQueueKey(CharKey(13));
    // No row expects -99, so a code that is left unset fails the comparison.
    CommandCode code = -99;
    WaitCommand(code);
    EXPECT_EQ(code, test.command == Ignored ? 13 : test.command);
    // The wait count separates the Enter row, which returns 13 after one wait, from an ignored
    // key, where the 13 comes from the trailing Enter after two.
    EXPECT_EQ(FakeWaits(), test.command == Ignored ? 2 : 1);
  }
}

TEST_F(KeyInputTest, ReadEditKeySplitsEachKeyIntoCommandOrCharacter) {
  for (const KeyCase& test : keyCases) {
    SCOPED_TRACE(test.what);
    FakeReset();
    FakeQueueKey(test.key, test.shift);
    CommandCode code = -99;
    int16_t character = -99;
    ReadEditKey(code, character);
    EXPECT_EQ(code, test.editCode);
    EXPECT_EQ(character, test.editChar);
    EXPECT_EQ(FakeWaits(), 1);
  }
}

TEST_F(KeyInputTest, WaitCommandGoesOnThroughKeysThatAreNoCommand) {
  for (const PcKey key : {CharKey('A'), CharKey('1'), CharKey(9)}) FakeQueueKey(key);
  FakeQueueKey(ExtKey(72));
  CommandCode code = 0;
  WaitCommand(code);
  EXPECT_EQ(code, 72);
  EXPECT_EQ(FakeWaits(), 4);
}

TEST_F(KeyInputTest, WaitCommandDropsEveryPaste) {
  FakePasteAhead("\x1B");     // waiting when it is called
  FakeQueuePaste("W\x1B\r");  // coming during the wait
  FakeQueueKey(CharKey(13));
  CommandCode code = 0;
  WaitCommand(code);
  // The paste holds a carriage return as well; the count of two waits, one for the paste and one
  // for the key, shows that 13 came from the key.
  EXPECT_EQ(code, 13);
  EXPECT_EQ(FakeWaits(), 2);
  std::string text;
  EXPECT_FALSE(TakePaste(text));
}

TEST_F(KeyInputTest, ReadEditKeyDropsKeysTypedAheadButKeepsAPasteAndReportsIt) {
  FakeTypeAhead(CharKey('x'));
  FakePasteAhead("abc");
  CommandCode code = -99;
  int16_t character = -99;
  ReadEditKey(code, character);
  // The code only reports the paste; its text stays held until TakePaste fetches it.
  EXPECT_EQ(code, PasteCommand);
  EXPECT_EQ(character, 0);
  std::string text;
  ASSERT_TRUE(TakePaste(text));
  EXPECT_EQ(text, "abc");

  FakeQueuePaste("d");
  ReadEditKey(code, character);
  EXPECT_EQ(code, PasteCommand) << "a paste during the wait";
  ASSERT_TRUE(TakePaste(text));
  EXPECT_EQ(text, "d");

  FakeQueueKey(CharKey('y'));
  ReadEditKey(code, character);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(character, 'y') << "the key typed ahead stayed dropped";
}

TEST_F(KeyInputTest, KeysTypedAheadAreDiscardedByBothReaders) {
  FakeTypeAhead(CharKey(13));
  FakeTypeAhead(ExtKey(59));
  FakeQueueKey(CharKey(27));
  CommandCode code = 0;
  WaitCommand(code);
  EXPECT_EQ(code, 27);

  FakeTypeAhead(CharKey('x'));
  FakeTypeAhead(ExtKey(82));
  FakeQueueKey(CharKey('y'));
  int16_t character = 0;
  ReadEditKey(code, character);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(character, 'y');
}

}  // namespace
