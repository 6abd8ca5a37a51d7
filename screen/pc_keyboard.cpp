// The PC's codes of the keys, as the PC BIOS delivers them; and the PC's
// Alt scan codes of the character keys, reached for Cyrillic letters through
// the standard Russian layout, since the PC's scan code belongs to the
// physical key.
#include "screen/pc_keyboard.h"

#include <cstring>

#include "screen/cp866.h"
#include "screen/cp866_text.h"
#include "screen/screen.h"

using namespace pc_keyboard;

namespace {

// One row of Codes. ModifiedKey reads a row forwards, picking one member by the modifiers held;
// ExtendedKeyName searches the same rows backwards, from a code to the key and its modifier.
struct PcCodes {
  PcKey plain, shifted, control, alt;
};

// Indexed by Key.
constexpr PcCodes Codes[] = {
    {ExtKey(KeyF1), ExtKey(KeyShiftF1), ExtKey(KeyCtrlF1), ExtKey(KeyAltF1)},
    {ExtKey(KeyF2), ExtKey(KeyShiftF2), ExtKey(KeyCtrlF2), ExtKey(KeyAltF2)},
    {ExtKey(KeyF3), ExtKey(KeyShiftF3), ExtKey(KeyCtrlF3), ExtKey(KeyAltF3)},
    {ExtKey(KeyF4), ExtKey(KeyShiftF4), ExtKey(KeyCtrlF4), ExtKey(KeyAltF4)},
    {ExtKey(KeyF5), ExtKey(KeyShiftF5), ExtKey(KeyCtrlF5), ExtKey(KeyAltF5)},
    {ExtKey(KeyF6), ExtKey(KeyShiftF6), ExtKey(KeyCtrlF6), ExtKey(KeyAltF6)},
    {ExtKey(KeyF7), ExtKey(KeyShiftF7), ExtKey(KeyCtrlF7), ExtKey(KeyAltF7)},
    {ExtKey(KeyF8), ExtKey(KeyShiftF8), ExtKey(KeyCtrlF8), ExtKey(KeyAltF8)},
    {ExtKey(KeyF9), ExtKey(KeyShiftF9), ExtKey(KeyCtrlF9), ExtKey(KeyAltF9)},
    {ExtKey(KeyF10), ExtKey(KeyShiftF10), ExtKey(KeyCtrlF10), ExtKey(KeyAltF10)},
    {ExtKey(KeyF11), ExtKey(KeyShiftF11), ExtKey(KeyCtrlF11), ExtKey(KeyAltF11)},
    {ExtKey(KeyF12), ExtKey(KeyShiftF12), ExtKey(KeyCtrlF12), ExtKey(KeyAltF12)},
    // The PC gives the editing keys with Shift their own codes.
    {ExtKey(KeyHome), ExtKey(KeyHome), ExtKey(KeyCtrlHome), ExtKey(KeyAltHome)},
    {ExtKey(KeyUp), ExtKey(KeyUp), ExtKey(KeyCtrlUp), ExtKey(KeyAltUp)},
    {ExtKey(KeyPgUp), ExtKey(KeyPgUp), ExtKey(KeyCtrlPgUp), ExtKey(KeyAltPgUp)},
    {ExtKey(KeyLeft), ExtKey(KeyLeft), ExtKey(KeyCtrlLeft), ExtKey(KeyAltLeft)},
    {ExtKey(KeyRight), ExtKey(KeyRight), ExtKey(KeyCtrlRight), ExtKey(KeyAltRight)},
    {ExtKey(KeyEnd), ExtKey(KeyEnd), ExtKey(KeyCtrlEnd), ExtKey(KeyAltEnd)},
    {ExtKey(KeyDown), ExtKey(KeyDown), ExtKey(KeyCtrlDown), ExtKey(KeyAltDown)},
    {ExtKey(KeyPgDn), ExtKey(KeyPgDn), ExtKey(KeyCtrlPgDn), ExtKey(KeyAltPgDn)},
    {ExtKey(KeyIns), ExtKey(KeyIns), ExtKey(KeyCtrlIns), ExtKey(KeyAltIns)},
    {ExtKey(KeyDel), ExtKey(KeyDel), ExtKey(KeyCtrlDel), ExtKey(KeyAltDel)},
    {ExtKey(KeyShiftTab), ExtKey(KeyShiftTab), ExtKey(KeyCtrlTab), ExtKey(KeyAltTab)},
    {CharKey(KeyEnter), CharKey(KeyEnter), CharKey(KeyCtrlEnter), ExtKey(KeyAltKeypadEnter)},
};
// Only the number of rows is checked, not their order: a row out of step with Key compiles and
// gives one key another's codes. KeypadEnter has to stay the last enumerator for this count to
// hold.
static_assert(sizeof Codes / sizeof Codes[0] == KeypadEnter + 1, "one row per key");

// Indexed by Key; BackTab's plain code is Shift+Tab.
constexpr const char* KeyNames[] = {"F1",   "F2", "F3",   "F4",   "F5",    "F6",  "F7",   "F8",
                                    "F9",   "F10", "F11", "F12",  "Home",  "Up",  "PgUp", "Left",
                                    "Right", "End", "Down", "PgDn", "Ins",  "Del", "Tab",  "keypad Enter"};
static_assert(sizeof KeyNames / sizeof KeyNames[0] == KeypadEnter + 1, "one name per key");

// The character keys row by row, by their unshifted and shifted characters
// (US layout). Alt with a key gives its row's first code plus its place in
// the row.
struct KeyRow {
  // Both strings list the same physical keys in the same order and are equally long, so a place
  // found in one is valid in the other.
  const char* keys;
  const char* shifted;
  uint8_t firstAltCode;
};
// The four code ranges, 16-27, 30-41, 43-53 and 120-131, do not overlap, so a scan code belongs to
// one row at most.
constexpr KeyRow KeyRows[] = {
    {"qwertyuiop[]", "QWERTYUIOP{}", KeyAltQ},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", KeyAltA},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", KeyAltBackslash},
    {"1234567890-=", "!@#$%^&*()_+", KeyAlt1},
};
// The Alt keys that the key readers name lie where their rows put them.
static_assert(KeyAltW == KeyAltQ + 1 && KeyAltP == KeyAltQ + 9 && KeyAltRightBracket == KeyAltQ + 11 &&
                  KeyAltD == KeyAltA + 2 && KeyAltX == KeyAltBackslash + 2,
              "the Alt keys' codes follow their rows");

// The standard Russian layout (ЙЦУКЕН): its small letters, and the Latin
// keys they lie on.
constexpr auto RussianLetters = Cp866("йцукенгшщзхъфывапролджэячсмитьбюё");
// Parallel to RussianLetters: the key at a place here carries the letter at that place there, so
// both change together.
constexpr char RussianKeys[] = "qwertyuiop[]asdfghjkl;'zxcvbnm,.`";
static_assert(RussianLetters.size == sizeof RussianKeys - 1, "one key per letter");

// Both halves count, because a character and a scan code may share a number: Esc is {27, 0} and
// Alt+] is {0, 27}.
bool Same(PcKey key, PcKey other) { return key.character == other.character && key.scanCode == other.scanCode; }

// The name of an extended key's code.
std::string ExtendedKeyName(uint8_t scanCode) {
  struct Column {
    const char* modifier;
    PcKey PcCodes::*code;
  };
  // Plain comes first because the editing keys repeat their plain code under Shift: 71 is named
  // "Home", and KeyName adds "Shift+" from the Shift state.
  constexpr Column Columns[] = {
      {"", &PcCodes::plain}, {"Shift+", &PcCodes::shifted}, {"Ctrl+", &PcCodes::control}, {"Alt+", &PcCodes::alt}};
  const PcKey key = ExtKey(scanCode);
  for (const Column& column : Columns)
    for (int name = 0; name <= KeypadEnter; ++name) {
      if (!Same(Codes[name].*column.code, key)) continue;
      // KeyNames calls this key "Tab" so that the other columns read "Ctrl+Tab" and "Alt+Tab"; its
      // plain code needs the Shift spelled out.
      if (name == BackTab && column.code == &PcCodes::plain) return "Shift+Tab";
      return column.modifier + std::string(KeyNames[name]);
    }
  for (const KeyRow& row : KeyRows) {
    // A code below the row's first wraps to a huge place, which the next line rejects. Code 45 is
    // past the end of the first two rows, then gives place 2 in the backslash row: 'x', shown as
    // "Alt+X".
    const size_t place = static_cast<size_t>(scanCode - row.firstAltCode);
    if (scanCode < row.firstAltCode || place >= std::strlen(row.keys)) continue;
    const char character = row.keys[place];
    return std::string("Alt+") + (character >= 'a' && character <= 'z' ? row.shifted[place] : character);
  }
  switch (scanCode) {
    case KeyCtrlAt: return "Ctrl+@";
    case KeyAltBackspace: return "Alt+Backspace";
    case KeyAltEnter: return "Alt+Enter";
    default: return "scan code " + std::to_string(scanCode);
  }
}

// The keys with names go first, since Backspace, Tab and both Enter codes also lie in the
// Ctrl+letter range: 8 would otherwise read "Ctrl+H".
std::string CharacterName(uint8_t character) {
  switch (character) {
    case KeyBackspace: return "Backspace";
    case KeyTab: return "Tab";
    case KeyCtrlEnter: return "Ctrl+Enter";
    case KeyEnter: return "Enter";
    case KeyEsc: return "Esc";
    case KeySpace: return "Space";
    case 0xFF: return "no-break space";
    default: break;
  }
  if (character >= 1 && character <= KeyCtrlZ) return std::string("Ctrl+") + static_cast<char>('A' + character - 1);
  // Left here are 0 and 28 to 31.
  if (character < 0x20) return "character " + std::to_string(character);
  const Utf8Code utf8 = Utf8Of(Cp866Glyph(character));
  return std::string(utf8.bytes, utf8.size);
}

}  // namespace

std::string KeyName(PcKey key, uint8_t shiftState) {
  // A nonzero character decides even if a scan code comes with it; a key with both zero is named
  // "character 0".
  const std::string name = key.character != 0 || key.scanCode == 0 ? CharacterName(key.character)
                                                                    : ExtendedKeyName(key.scanCode);
  const bool shiftTold = name.compare(0, 6, "Shift+") == 0;
  return (shiftState & EitherShiftHeld) != 0 && !shiftTold ? "Shift+" + name : name;
}

char LatinKeyOfRussianLetter(uint8_t character) {
  if (character < 0x80) return 0;
  // Folding to the small form lets one table serve both cases: 97h becomes E7h, found at place 24,
  // which is the 'x' key.
  const size_t letter = RussianLetters.View().find(static_cast<char>(SmallLetterOf(character)));
  return letter != std::string_view::npos ? RussianKeys[letter] : 0;
}

// The key indexes Codes unchecked, so it must be one of the Key values.
PcKey ModifiedKey(Key key, bool alt, bool control, bool shift) {
  const PcCodes& codes = Codes[key];
  return alt ? codes.alt : control ? codes.control : shift ? codes.shifted : codes.plain;
}

// The key is written only when the result is true; otherwise the caller's value stays as it was.
bool AltKeyOfCharacter(uint8_t character, PcKey& key) {
  switch (character) {
    case KeyBackspace: case 0x7F: key = ExtKey(KeyAltBackspace); return true;
    case KeyTab: key = ExtKey(KeyAltTab); return true;
    case KeyCtrlEnter: case KeyEnter: key = ExtKey(KeyAltEnter); return true;
    case KeySpace: key = CharKey(KeySpace); return true;  // Alt+Space is Space
    default: break;
  }
  // strchr also finds a string's terminating zero, so 0 would match just past the first row and
  // come out as 16 + 12 = 28, Alt+Enter.
  if (character == 0) return false;
  char keyCharacter = static_cast<char>(character);
  // Other bytes from 80h up stay as they are and match no row, so they end in false.
  if (const char latin = LatinKeyOfRussianLetter(character)) keyCharacter = latin;
  for (const KeyRow& row : KeyRows)
    for (const char* characters : {row.keys, row.shifted})
      if (const char* found = std::strchr(characters, keyCharacter)) {
        // Either string gives the same place, so '1' and '!' both yield 120, and 'P' yields 16 + 9
        // = 25.
        key = ExtKey(static_cast<uint8_t>(row.firstAltCode + (found - characters)));
        return true;
      }
  return false;
}
