// Key events as PC keys, and the batches that are pastes.
//
// A console key event carries a virtual key, a scan code, the character it
// types and the modifiers held. The keys with codes of their own (function
// and editing keys) are found by their virtual key in the PC keyboard's
// table; the others by their character, through CP866, with Alt through the
// PC's Alt scan codes, a Russian letter through the key it lies on. Under
// wine a character typed through the terminal comes with no virtual key and
// no scan code at all, so the character is what counts.
#include "screen/cp866.h"
#include "screen/pc_keyboard.h"
#include "screen/windows/console.h"

using namespace pc_keyboard;

namespace {

constexpr wchar_t ControlZ = KeyCtrlZ;

struct NamedKey {
  WORD virtualKey;
  Key key;
};

constexpr NamedKey NamedKeys[] = {
    {VK_F1, F1},       {VK_F2, F2},      {VK_F3, F3},       {VK_F4, F4},      {VK_F5, F5},
    {VK_F6, F6},       {VK_F7, F7},      {VK_F8, F8},       {VK_F9, F9},      {VK_F10, F10},
    {VK_F11, F11},     {VK_F12, F12},    {VK_HOME, Home},   {VK_UP, Up},      {VK_PRIOR, PgUp},
    {VK_LEFT, Left},   {VK_RIGHT, Right}, {VK_END, End},    {VK_DOWN, Down},  {VK_NEXT, PgDn},
    {VK_INSERT, Ins},  {VK_DELETE, Del},
};

bool LoneModifier(WORD virtualKey) {
  switch (virtualKey) {
    case VK_SHIFT: case VK_CONTROL: case VK_MENU: case VK_CAPITAL: case VK_NUMLOCK:
    case VK_SCROLL: case VK_LWIN: case VK_RWIN:
      return true;
    default:
      return false;
  }
}

struct Modifiers {
  bool alt, control, shift;
};

Modifiers ModifiersOf(DWORD state) {
  // AltGr comes as right Alt with left Ctrl: it types a character of the
  // layout, and modifies nothing.
  if ((state & RIGHT_ALT_PRESSED) && (state & LEFT_CTRL_PRESSED))
    state &= ~static_cast<DWORD>(RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED);
  return Modifiers{(state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0,
                   (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0,
                   (state & SHIFT_PRESSED) != 0};
}

// A typed character or control character as CP866; false when CP866 lacks it.
bool Cp866OfTyped(wchar_t character, uint8_t& byte) {
  if (character < 0x20 || character == 0x7F) {
    byte = static_cast<uint8_t>(character);
    return true;
  }
  return Cp866OfCharacter(static_cast<char32_t>(character), byte);
}

// The key of a character typed without Alt. Backspace comes as BS, Ctrl+
// Backspace as DEL; the PC gives 8 for both. LF (Ctrl+Enter, and a keypad
// Enter that tmux sends as LF) is Enter, as on the terminal.
bool CharacterKey(wchar_t character, PcKey& key) {
  if (character == ControlZ) return false;
  if (character == 0x7F || character == KeyBackspace) {
    key = CharKey(KeyBackspace);
    return true;
  }
  if (character == L'\n') {
    key = CharKey(KeyEnter);
    return true;
  }
  uint8_t byte = 0;
  if (!Cp866OfTyped(character, byte)) return false;
  key = CharKey(byte);
  return true;
}

// A key-down record that types a character of a paste: text, a blank or a
// control that a paste holds (CR, LF, Tab), without Alt.
bool TypesText(const KEY_EVENT_RECORD& event) {
  if (!event.bKeyDown || ModifiersOf(event.dwControlKeyState).alt) return false;
  const wchar_t character = event.uChar.UnicodeChar;
  return character >= 0x20 ? character != 0x7F
                           : character == L'\r' || character == L'\n' || character == L'\t';
}

// Wine's marks around a paste (and keys it cannot name) come as key events
// with nothing in them.
bool Empty(const KEY_EVENT_RECORD& event) {
  return event.wVirtualKeyCode == 0 && event.wVirtualScanCode == 0 && event.uChar.UnicodeChar == 0;
}

void AppendPasted(std::string& text, wchar_t character) {
  if (text.size() >= LongestPaste) return;
  uint8_t byte = 0;
  if (character == L'\r' || character == L'\n' || character == L'\t')
    text += ' ';
  else if (Cp866OfCharacter(static_cast<char32_t>(character), byte))
    text += static_cast<char>(byte);
}

}  // namespace

bool KeyOfEvent(const KEY_EVENT_RECORD& event, PcKey& key, uint8_t& shiftState) {
  if (!event.bKeyDown || LoneModifier(event.wVirtualKeyCode)) return false;
  const Modifiers held = ModifiersOf(event.dwControlKeyState);
  // A terminal tells Shift only with a key it modifies: report the left one.
  shiftState = held.shift ? LeftShiftHeld : 0;
  const WORD virtualKey = event.wVirtualKeyCode;
  for (const NamedKey& named : NamedKeys)
    if (named.virtualKey == virtualKey) {
      key = ModifiedKey(named.key, held.alt, held.control, held.shift);
      return true;
    }
  const wchar_t character = event.uChar.UnicodeChar;
  switch (virtualKey) {
    case VK_TAB:
      key = held.alt || held.control || held.shift ? ModifiedKey(BackTab, held.alt, held.control, held.shift)
                                                   : CharKey(KeyTab);
      return true;
    case VK_RETURN:
      if (event.dwControlKeyState & ENHANCED_KEY)
        key = ModifiedKey(KeypadEnter, held.alt, held.control, held.shift);
      else
        key = held.alt ? ExtKey(KeyAltEnter) : CharKey(KeyEnter);
      return true;
    case VK_ESCAPE:  // whose character is 0 under wine
      key = CharKey(KeyEsc);
      return true;
    case VK_BACK:
      key = held.alt ? ExtKey(KeyAltBackspace) : CharKey(KeyBackspace);
      return true;
    default:
      break;
  }
  if (character == 0) {
    // Ctrl+@ (Ctrl+2) types NUL, which the PC delivers as scan code 3.
    if (held.control && virtualKey == '2') {
      key = ExtKey(KeyCtrlAt);
      return true;
    }
    return false;
  }
  if (held.alt) {
    uint8_t byte = 0;
    return Cp866OfTyped(character, byte) && AltKeyOfCharacter(byte, key);
  }
  return CharacterKey(character, key);
}

ConsoleBatch SortBatch(const INPUT_RECORD* records, size_t count, int64_t readMs, uint64_t batch) {
  ConsoleBatch sorted;
  size_t typed = 0;
  bool otherKey = false;
  for (size_t i = 0; i < count; ++i) {
    if (records[i].EventType == WINDOW_BUFFER_SIZE_EVENT) sorted.resized = true;
    if (records[i].EventType != KEY_EVENT) continue;
    const KEY_EVENT_RECORD& event = records[i].Event.KeyEvent;
    if (TypesText(event))
      ++typed;
    else if (event.bKeyDown && !LoneModifier(event.wVirtualKeyCode) && !Empty(event))
      otherKey = true;
  }
  sorted.isPaste = typed >= 2 && !otherKey;
  for (size_t i = 0; i < count; ++i) {
    if (records[i].EventType != KEY_EVENT) continue;
    const KEY_EVENT_RECORD& event = records[i].Event.KeyEvent;
    if (sorted.isPaste) {
      if (TypesText(event))
        for (WORD repeat = 0; repeat < event.wRepeatCount || repeat == 0; ++repeat)
          AppendPasted(sorted.paste, event.uChar.UnicodeChar);
      continue;
    }
    ConsoleKey key;
    if (!KeyOfEvent(event, key.key, key.shiftState)) continue;
    key.readMs = readMs;
    key.batch = batch;
    // A key held down comes as one event that counts its repeats.
    for (WORD repeat = 0; repeat < event.wRepeatCount || repeat == 0; ++repeat) sorted.keys.push_back(key);
  }
  return sorted;
}
