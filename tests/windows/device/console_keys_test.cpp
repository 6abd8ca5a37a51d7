// Key events as the console delivers them (measured under wine and taken
// from the console's documentation), and the PC keys they must give.
#include <gtest/gtest.h>

#include <string>

#include "screen/windows/console.h"

namespace {

// Builds console key records by hand and checks what the key decoder makes of them, with no
// console needed. Event makes one key record, Record wraps it as the console's input type, and
// Type adds a press and its release to a list. Single records go to KeyOfEvent, which gives a key
// or refuses; whole lists go to SortBatch, which sorts one read into keys, a paste or a resize.
// The last test checks the text that RecordTrace gives for a record.
constexpr DWORD Shift = SHIFT_PRESSED;
constexpr DWORD Ctrl = LEFT_CTRL_PRESSED;
constexpr DWORD Alt = LEFT_ALT_PRESSED;
// Windows reports AltGr as right Alt together with left Ctrl. The cases below need that pair to
// act as no modifier, while right Alt by itself still counts as Alt.
constexpr DWORD AltGr = RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED;

// A character of 0 stands for a key that types nothing, as F1 does. The record starts zeroed with
// a repeat count of 1, so a test changes only what it is about, such as wRepeatCount for a held
// key.
KEY_EVENT_RECORD Event(WORD virtualKey, WORD scanCode, wchar_t character, DWORD state = 0,
                       bool down = true) {
  KEY_EVENT_RECORD event{};
  event.bKeyDown = down ? TRUE : FALSE;
  event.wRepeatCount = 1;
  event.wVirtualKeyCode = virtualKey;
  event.wVirtualScanCode = scanCode;
  event.uChar.UnicodeChar = character;
  event.dwControlKeyState = state;
  return event;
}

INPUT_RECORD Record(const KEY_EVENT_RECORD& event) {
  INPUT_RECORD record{};
  // EventType says which member of the Event union is valid, so it has to be set along with
  // KeyEvent.
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent = event;
  return record;
}

// A key typed: its down and up records, as the console sends them.
void Type(std::vector<INPUT_RECORD>& records, const KEY_EVENT_RECORD& down) {
  records.push_back(Record(down));
  // The release is a copy of the press and carries the same character, so one typed letter gives
  // two records. SortBatch must take only the press, or each letter of a paste would appear twice.
  KEY_EVENT_RECORD up = down;
  up.bKeyDown = FALSE;
  records.push_back(Record(up));
}

// With key and scan code both 0, KeyOfEvent has only the character to go by: L'Ж' must come out as
// the CP866 byte 0x86.
KEY_EVENT_RECORD Typed(wchar_t character) {
  // Under wine a character typed through the terminal has no key.
  return Event(0, 0, character);
}

TEST(ConsoleKeys, KeyEventsGiveThePcKeys) {
  struct Case {
    const char* what;
    KEY_EVENT_RECORD event;
    PcKey key;
    // Expected apart from the key, because Shift is reported even where it does not choose the
    // key: Alt, Ctrl and Shift with F1 give KeyAltF1 and still LeftShiftHeld. Ctrl and Alt alone
    // leave it 0.
    uint8_t shiftState;
  };
  // The rows fix the order of the modifiers: Alt wins over Ctrl, and Ctrl over Shift. They also
  // fix where the key comes from: the scan code for keys such as F1, the character for plain text,
  // and the place of a Cyrillic letter on the Russian layout when Alt comes without a scan code,
  // so that Alt+ч is Alt+X.
  const Case cases[] = {
      {"F1", Event(VK_F1, 59, 0), ExtKey(KeyF1), 0},
      {"F10", Event(VK_F10, 68, 0), ExtKey(KeyF10), 0},
      {"F11 (Windows scan 87)", Event(VK_F11, 87, 0), ExtKey(KeyF11), 0},
      {"F12", Event(VK_F12, 88, 0), ExtKey(KeyF12), 0},
      {"Shift+F1", Event(VK_F1, 59, 0, Shift), ExtKey(KeyShiftF1), LeftShiftHeld},
      {"Ctrl+F5", Event(VK_F5, 63, 0, Ctrl), ExtKey(KeyCtrlF5), 0},
      {"Alt+F1", Event(VK_F1, 59, 0, Alt), ExtKey(KeyAltF1), 0},
      {"Alt before Ctrl before Shift", Event(VK_F1, 59, 0, Alt | Ctrl | Shift), ExtKey(KeyAltF1), LeftShiftHeld},
      {"Ctrl before Shift", Event(VK_F1, 59, 0, Ctrl | Shift), ExtKey(KeyCtrlF1), LeftShiftHeld},
      {"Up", Event(VK_UP, 72, 0), ExtKey(KeyUp), 0},
      {"PgDn", Event(VK_NEXT, 81, 0), ExtKey(KeyPgDn), 0},
      {"Home", Event(VK_HOME, 71, 0), ExtKey(KeyHome), 0},
      {"Ctrl+Home", Event(VK_HOME, 71, 0, Ctrl), ExtKey(KeyCtrlHome), 0},
      {"Ctrl+End", Event(VK_END, 79, 0, Ctrl), ExtKey(KeyCtrlEnd), 0},
      {"Ctrl+Up", Event(VK_UP, 72, 0, Ctrl), ExtKey(KeyCtrlUp), 0},
      {"Shift+Ins", Event(VK_INSERT, 82, 0, Shift), ExtKey(KeyIns), LeftShiftHeld},
      {"Del", Event(VK_DELETE, 83, 0), ExtKey(KeyDel), 0},
      {"Enter", Event(VK_RETURN, 28, L'\r'), CharKey(KeyEnter), 0},
      {"Ctrl+Enter (LF) is Enter", Event(VK_RETURN, 28, L'\n', Ctrl), CharKey(KeyEnter), 0},
      {"Alt+Enter", Event(VK_RETURN, 28, L'\r', Alt), ExtKey(KeyAltEnter), 0},
      {"keypad Enter", Event(VK_RETURN, 28, L'\r', ENHANCED_KEY), CharKey(KeyEnter), 0},
      {"Esc, whose character is 0 under wine", Event(VK_ESCAPE, 1, 0), CharKey(KeyEsc), 0},
      {"Esc with its character", Event(VK_ESCAPE, 1, 0x1B), CharKey(KeyEsc), 0},
      {"Backspace", Event(VK_BACK, 14, 0x08), CharKey(KeyBackspace), 0},
      {"Ctrl+Backspace (DEL)", Event(VK_BACK, 14, 0x7F, Ctrl), CharKey(KeyBackspace), 0},
      {"Alt+Backspace", Event(VK_BACK, 14, 0x08, Alt), ExtKey(KeyAltBackspace), 0},
      {"Tab", Event(VK_TAB, 15, L'\t'), CharKey(KeyTab), 0},
      {"Shift+Tab", Event(VK_TAB, 15, L'\t', Shift), ExtKey(KeyShiftTab), LeftShiftHeld},
      {"Ctrl+Tab", Event(VK_TAB, 15, 0, Ctrl), ExtKey(KeyCtrlTab), 0},
      {"Space", Event(VK_SPACE, 57, L' '), CharKey(KeySpace), 0},
      {"a", Event('A', 30, L'a'), CharKey('a'), 0},
      {"A", Event('A', 30, L'A', Shift), CharKey('A'), LeftShiftHeld},
      {"Ctrl+Y", Event('Y', 21, 0x19, Ctrl), CharKey(KeyCtrlY), 0},
      {"Ctrl+C, a key with processed input off", Event('C', 46, 0x03, Ctrl), CharKey(3), 0},
      {"Ctrl+@", Event('2', 3, 0, Ctrl | Shift), ExtKey(KeyCtrlAt), LeftShiftHeld},
      {"Alt+X", Event('X', 45, L'x', Alt), ExtKey(KeyAltX), 0},
      {"Alt+W", Event('W', 17, L'w', Alt), ExtKey(KeyAltW), 0},
      {"Alt+D", Event('D', 32, L'd', Alt), ExtKey(KeyAltD), 0},
      {"Alt+]", Event(VK_OEM_6, 27, L']', Alt), ExtKey(KeyAltRightBracket), 0},
      {"Alt+Shift+X", Event('X', 45, L'X', Alt | Shift), ExtKey(KeyAltX), LeftShiftHeld},
      {"right Alt is Alt", Event('X', 45, L'x', RIGHT_ALT_PRESSED), ExtKey(KeyAltX), 0},
      {"Alt+1", Event('1', 2, L'1', Alt), ExtKey(KeyAlt1), 0},
      {"Alt+ч without a scan code, through the Russian layout", Event(0, 0, L'ч', Alt), ExtKey(KeyAltX), 0},
      {"Alt+Ц", Event(0, 0, L'Ц', Alt | Shift), ExtKey(KeyAltW), LeftShiftHeld},
      {"Ж without a scan code, as CP866", Typed(L'Ж'), CharKey(0x86), 0},
      {"ж", Typed(L'ж'), CharKey(0xA6), 0},
      {"ё", Typed(L'ё'), CharKey(0xF1), 0},
      {"the no-break space", Typed(0x00A0), CharKey(0xFF), 0},
      {"AltGr is no modifier", Event('Q', 16, L'@', AltGr), CharKey('@'), 0},
      {"AltGr with a Cyrillic letter", Event(0, 0, L'ы', AltGr), CharKey(0xEB), 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    // Both results start as 0xEE, so a field that KeyOfEvent leaves unset shows up as a mismatch
    // instead of passing as a zero.
    PcKey key{0xEE, 0xEE};
    uint8_t shiftState = 0xEE;
    // An assertion here, since the comparisons below mean nothing when no key was given.
    ASSERT_TRUE(KeyOfEvent(test.event, key, shiftState));
    EXPECT_EQ(key.character, test.key.character);
    EXPECT_EQ(key.scanCode, test.key.scanCode);
    EXPECT_EQ(shiftState, test.shiftState);
  }
}

TEST(ConsoleKeys, EventsThatAreNoKeyGiveNone) {
  struct Case {
    const char* what;
    KEY_EVENT_RECORD event;
  };
  // Presses and releases for which KeyOfEvent must return false: modifiers and locks by
  // themselves, characters without a CP866 byte, and records with neither a key nor a character.
  // Ctrl+Z is refused although it carries the character 0x1A.
  const Case cases[] = {
      {"a key released", Event('A', 30, L'a', 0, false)},
      {"Shift alone", Event(VK_SHIFT, 42, 0, Shift)},
      {"Ctrl alone", Event(VK_CONTROL, 29, 0, Ctrl)},
      {"Alt alone", Event(VK_MENU, 56, 0, Alt)},
      {"Caps Lock", Event(VK_CAPITAL, 58, 0)},
      {"Ctrl+Z does nothing", Event('Z', 44, 0x1A, Ctrl)},
      {"a character CP866 lacks", Typed(0x20AC)},
      {"Alt with a character CP866 lacks", Event(0, 0, 0x20AC, Alt)},
      {"wine's empty event around a paste", Event(0, 0, 0)},
      {"a key with nothing to type", Event(VK_PAUSE, 69, 0)},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    PcKey key{};
    uint8_t shiftState = 0;
    EXPECT_FALSE(KeyOfEvent(test.event, key, shiftState));
  }
}

TEST(ConsoleKeys, KeysOfABatchCarryTheirReadAndHeldKeysRepeat) {
  std::vector<INPUT_RECORD> records;
  // Shift pressed and released alone must add no key to the batch.
  Type(records, Event(VK_SHIFT, 42, 0, Shift));
  Type(records, Event(VK_DOWN, 80, 0));
  KEY_EVENT_RECORD held = Event(VK_NEXT, 81, 0);
  // One record stands for three presses of the held key, so SortBatch has to repeat it. With the
  // one Down before it that makes 1 + 3 = 4 keys.
  held.wRepeatCount = 3;
  records.push_back(Record(held));
  // A focus event is neither a key nor a resize, and must pass without changing the result.
  INPUT_RECORD focus{};
  focus.EventType = FOCUS_EVENT;
  records.push_back(focus);
  // 1234 and 7 are arbitrary marks: the read's time and the batch's number, which the loop below
  // expects on each key, the repeated ones included.
  const ConsoleBatch batch = SortBatch(records.data(), records.size(), 1234, 7);
  EXPECT_FALSE(batch.isPaste);
  EXPECT_FALSE(batch.resized);
  ASSERT_EQ(batch.keys.size(), 4u);
  EXPECT_EQ(batch.keys[0].key.scanCode, KeyDown);
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(batch.keys[i].key.scanCode, KeyPgDn);
  for (const ConsoleKey& key : batch.keys) {
    EXPECT_EQ(key.readMs, 1234);
    EXPECT_EQ(key.batch, 7u);
  }
}

TEST(ConsoleKeys, CharactersReadTogetherAreAPasteAndNeverKeys) {
  std::vector<INPUT_RECORD> records;
  // As wine brings a bracketed paste: an empty event, the text, another.
  Type(records, Event(0, 0, 0));
  for (const wchar_t character : std::wstring(L"w Ж\tx")) Type(records, Typed(character));
  // A Shift press among the characters gives no key, so it does not stop the batch from being a
  // paste.
  Type(records, Event(VK_SHIFT, 42, 0, Shift));
  Type(records, Event('W', 17, L'W', Shift));
  Type(records, Event(VK_RETURN, 28, L'\r'));
  Type(records, Event(VK_RETURN, 28, L'\n', Ctrl));
  Type(records, Typed(0x20AC));  // no CP866 for it: dropped
  Type(records, Event(0, 0, 0));
  const ConsoleBatch batch = SortBatch(records.data(), records.size(), 0, 1);
  EXPECT_TRUE(batch.isPaste);
  EXPECT_TRUE(batch.keys.empty());
  // The tab, Enter and Ctrl+Enter each become a space. The text "w Ж, tab, x" gives "w \x86 x",
  // then W follows, then two spaces for the two Enters; the releases and the empty events add
  // nothing.
  EXPECT_EQ(batch.paste, "w \x86 xW  ");
}

TEST(ConsoleKeys, OnlyTwoOrMoreCharactersWithoutOtherKeysAreAPaste) {
  std::vector<INPUT_RECORD> one;
  Type(one, Typed(L'w'));
  // A single character is somebody typing, so it stays a key.
  ConsoleBatch batch = SortBatch(one.data(), one.size(), 0, 1);
  EXPECT_FALSE(batch.isPaste);
  ASSERT_EQ(batch.keys.size(), 1u);
  EXPECT_EQ(batch.keys[0].key.character, 'w');

  std::vector<INPUT_RECORD> withKey;
  Type(withKey, Typed(L'a'));
  Type(withKey, Event(VK_DOWN, 80, 0));
  Type(withKey, Typed(L'b'));
  batch = SortBatch(withKey.data(), withKey.size(), 0, 1);
  EXPECT_FALSE(batch.isPaste);
  // One Down among the letters makes the whole batch keys, kept in the order they came: a, Down,
  // b.
  ASSERT_EQ(batch.keys.size(), 3u);
  EXPECT_EQ(batch.keys[1].key.scanCode, KeyDown);

  // Alt with a character is a key, not text.
  std::vector<INPUT_RECORD> withAlt;
  Type(withAlt, Typed(L'a'));
  Type(withAlt, Event('X', 45, L'x', Alt));
  Type(withAlt, Typed(L'b'));
  batch = SortBatch(withAlt.data(), withAlt.size(), 0, 1);
  EXPECT_FALSE(batch.isPaste);
  EXPECT_EQ(batch.keys.size(), 3u);
}

TEST(ConsoleKeys, APasteKeepsNoMoreThanItsLimit) {
  std::vector<INPUT_RECORD> records;
  // The letters run from a to z and start again, so the "abc" checked below shows that the
  // beginning is kept and the last ten characters are dropped.
  for (size_t i = 0; i < LongestPaste + 10; ++i) Type(records, Typed(L'a' + static_cast<wchar_t>(i % 26)));
  const ConsoleBatch batch = SortBatch(records.data(), records.size(), 0, 1);
  EXPECT_TRUE(batch.isPaste);
  EXPECT_TRUE(batch.keys.empty());
  ASSERT_EQ(batch.paste.size(), LongestPaste);
  EXPECT_EQ(batch.paste.substr(0, 3), "abc");
}

TEST(ConsoleKeys, AWindowSizeEventIsNoted) {
  INPUT_RECORD resize{};
  resize.EventType = WINDOW_BUFFER_SIZE_EVENT;
  resize.Event.WindowBufferSizeEvent.dwSize = COORD{100, 30};
  // A batch of one record that is no key: the resize is flagged and the key list stays empty.
  const ConsoleBatch batch = SortBatch(&resize, 1, 0, 1);
  EXPECT_TRUE(batch.resized);
  EXPECT_TRUE(batch.keys.empty());
}

// What the trace says of each record, as the console gave it.
TEST(ConsoleKeys, TheTraceTellsEachRecordAsTheConsoleGaveIt) {
  KEY_EVENT_RECORD repeated = Event(VK_DOWN, 80, 0, ENHANCED_KEY);
  repeated.wRepeatCount = 3;
  INPUT_RECORD size{};
  size.EventType = WINDOW_BUFFER_SIZE_EVENT;
  size.Event.WindowBufferSizeEvent.dwSize = COORD{100, 30};
  // The zeroed record leaves bSetFocus false, which the trace must call "focus out".
  INPUT_RECORD focus{};
  focus.EventType = FOCUS_EVENT;
  // Key codes, characters and states are traced in hexadecimal, sizes and repeats in decimal: scan
  // code 59 prints as 3b, left Alt as state 0002, and a 100 by 30 window as it stands. A repeat
  // count of 1 is not mentioned.
  const std::pair<INPUT_RECORD, std::string> cases[] = {
      {Record(Event(VK_F1, 59, 0)), "key down vk 70 scan 3b char 0000 state 0000"},
      {Record(Event(0x58, 45, L'x', Alt, false)), "key up vk 58 scan 2d char 0078 state 0002"},
      {Record(Typed(L'\x0436')), "key down vk 00 scan 00 char 0436 state 0000"},  // ж under wine
      {Record(repeated), "key down vk 28 scan 50 char 0000 state 0100 repeat 3"},
      {size, "size 100 x 30"},
      {focus, "focus out"},
  };
  for (const auto& [record, text] : cases) EXPECT_EQ(RecordTrace(record), text);
}

}  // namespace
