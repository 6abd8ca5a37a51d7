// The PC's codes of the keys, as the PC BIOS delivers them; and the PC's
// Alt scan codes of the character keys, reached for Cyrillic letters through
// the standard Russian layout, since the PC's scan code belongs to the
// physical key.
#include "screen/pc_keyboard.h"

#include <cstring>

#include "screen/cp866.h"
#include "screen/cp866_text.h"

using namespace pc_keyboard;

namespace {

struct PcCodes {
  PcKey plain, shifted, control, alt;
};

constexpr PcKey Ext(uint8_t scanCode) { return PcKey{0, scanCode}; }
constexpr PcKey Char(uint8_t character) { return PcKey{character, 0}; }

// Indexed by Key.
constexpr PcCodes Codes[] = {
    {Ext(59), Ext(84), Ext(94), Ext(104)},     // F1
    {Ext(60), Ext(85), Ext(95), Ext(105)},     // F2
    {Ext(61), Ext(86), Ext(96), Ext(106)},     // F3
    {Ext(62), Ext(87), Ext(97), Ext(107)},     // F4
    {Ext(63), Ext(88), Ext(98), Ext(108)},     // F5
    {Ext(64), Ext(89), Ext(99), Ext(109)},     // F6
    {Ext(65), Ext(90), Ext(100), Ext(110)},    // F7
    {Ext(66), Ext(91), Ext(101), Ext(111)},    // F8
    {Ext(67), Ext(92), Ext(102), Ext(112)},    // F9
    {Ext(68), Ext(93), Ext(103), Ext(113)},    // F10
    {Ext(133), Ext(135), Ext(137), Ext(139)},  // F11
    {Ext(134), Ext(136), Ext(138), Ext(140)},  // F12
    {Ext(71), Ext(71), Ext(119), Ext(151)},    // Home
    {Ext(72), Ext(72), Ext(141), Ext(152)},    // Up
    {Ext(73), Ext(73), Ext(132), Ext(153)},    // PgUp
    {Ext(75), Ext(75), Ext(115), Ext(155)},    // Left
    {Ext(77), Ext(77), Ext(116), Ext(157)},    // Right
    {Ext(79), Ext(79), Ext(117), Ext(159)},    // End
    {Ext(80), Ext(80), Ext(145), Ext(160)},    // Down
    {Ext(81), Ext(81), Ext(118), Ext(161)},    // PgDn
    {Ext(82), Ext(82), Ext(146), Ext(162)},    // Ins
    {Ext(83), Ext(83), Ext(147), Ext(163)},    // Del
    {Ext(15), Ext(15), Ext(148), Ext(165)},    // Shift+Tab
    {Char(13), Char(13), Char(10), Ext(166)},  // keypad Enter
};
static_assert(sizeof Codes / sizeof Codes[0] == KeypadEnter + 1, "one row per key");

// Indexed by Key; BackTab's plain code is Shift+Tab.
constexpr const char* KeyNames[] = {"F1",   "F2", "F3",   "F4",   "F5",    "F6",  "F7",   "F8",
                                    "F9",   "F10", "F11", "F12",  "Home",  "Up",  "PgUp", "Left",
                                    "Right", "End", "Down", "PgDn", "Ins",  "Del", "Tab",  "keypad Enter"};
static_assert(sizeof KeyNames / sizeof KeyNames[0] == KeypadEnter + 1, "one name per key");

// The character keys by their unshifted and shifted characters (US layout),
// with the PC's Alt scan codes.
constexpr char KeyCharacters[] = "qwertyuiop[]asdfghjkl;'`\\zxcvbnm,./1234567890-=";
constexpr char ShiftedCharacters[] = "QWERTYUIOP{}ASDFGHJKL:\"~|ZXCVBNM<>?!@#$%^&*()_+";
constexpr uint8_t AltScanCodes[] = {
    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,        // q ... ]
    30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41,        // a ... `
    43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53,            // \ ... /
    120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131};  // 1 ... =
static_assert(sizeof KeyCharacters == sizeof ShiftedCharacters, "one shifted character per key");
static_assert(sizeof KeyCharacters - 1 == sizeof AltScanCodes, "one scan code per key");

// The standard Russian layout (ЙЦУКЕН): its small letters, and the Latin
// keys they lie on.
constexpr auto RussianLetters = Cp866("йцукенгшщзхъфывапролджэячсмитьбюё");
constexpr char RussianKeys[] = "qwertyuiop[]asdfghjkl;'zxcvbnm,.`";
static_assert(RussianLetters.size == sizeof RussianKeys - 1, "one key per letter");

bool Same(PcKey key, PcKey other) { return key.character == other.character && key.scanCode == other.scanCode; }

// The name of an extended key's code.
std::string ExtendedKeyName(uint8_t scanCode) {
  const PcKey key = Ext(scanCode);
  for (const char* modifier : {"", "Shift+", "Ctrl+", "Alt+"})
    for (int name = 0; name <= KeypadEnter; ++name) {
      const PcCodes& codes = Codes[name];
      const PcKey code = modifier[0] == '\0' ? codes.plain
                         : modifier[0] == 'S' ? codes.shifted
                         : modifier[0] == 'C' ? codes.control
                                              : codes.alt;
      if (!Same(code, key)) continue;
      if (name == BackTab && modifier[0] == '\0') return "Shift+Tab";
      return modifier + std::string(KeyNames[name]);
    }
  for (size_t i = 0; i < sizeof AltScanCodes; ++i)
    if (AltScanCodes[i] == scanCode) {
      const char character = KeyCharacters[i];
      return std::string("Alt+") + (character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character);
    }
  switch (scanCode) {
    case 3: return "Ctrl+@";
    case 14: return "Alt+Backspace";
    case 28: return "Alt+Enter";
    default: return "scan code " + std::to_string(scanCode);
  }
}

std::string CharacterName(uint8_t character) {
  switch (character) {
    case 8: return "Backspace";
    case 9: return "Tab";
    case 10: return "Ctrl+Enter";
    case 13: return "Enter";
    case 27: return "Esc";
    case 32: return "Space";
    case 0xFF: return "no-break space";
    default: break;
  }
  if (character >= 1 && character <= 26) return std::string("Ctrl+") + static_cast<char>('A' + character - 1);
  if (character < 0x20) return "character " + std::to_string(character);
  const Utf8Code utf8 = Utf8Of(Cp866Glyph(character));
  return std::string(utf8.bytes, utf8.size);
}

}  // namespace

std::string KeyName(PcKey key, uint8_t shiftState) {
  const std::string name = key.character != 0 || key.scanCode == 0 ? CharacterName(key.character)
                                                                    : ExtendedKeyName(key.scanCode);
  const bool shiftTold = name.compare(0, 6, "Shift+") == 0;
  return (shiftState & 0x03) != 0 && !shiftTold ? "Shift+" + name : name;
}

char LatinKeyOfRussianLetter(uint8_t character) {
  if (character < 0x80) return 0;
  const size_t letter = RussianLetters.View().find(static_cast<char>(SmallLetterOf(character)));
  return letter != std::string_view::npos ? RussianKeys[letter] : 0;
}

PcKey ModifiedKey(Key key, bool alt, bool control, bool shift) {
  const PcCodes& codes = Codes[key];
  return alt ? codes.alt : control ? codes.control : shift ? codes.shifted : codes.plain;
}

bool AltKeyOfCharacter(uint8_t character, PcKey& key) {
  switch (character) {
    case 0x08: case 0x7F: key = Ext(14); return true;   // Alt+Backspace
    case 0x09: key = Ext(165); return true;             // Alt+Tab
    case 0x0A: case 0x0D: key = Ext(28); return true;   // Alt+Enter
    case 0x20: key = Char(0x20); return true;           // Alt+Space is Space
    default: break;
  }
  if (character == 0) return false;
  char keyCharacter = static_cast<char>(character);
  if (const char latin = LatinKeyOfRussianLetter(character))
    keyCharacter = latin;
  else if (const char* shifted = std::strchr(ShiftedCharacters, keyCharacter))
    keyCharacter = KeyCharacters[shifted - ShiftedCharacters];
  const char* found = std::strchr(KeyCharacters, keyCharacter);
  if (found == nullptr) return false;
  key = Ext(AltScanCodes[found - KeyCharacters]);
  return true;
}
