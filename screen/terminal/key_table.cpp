// What the terminal's keys are on the PC keyboard.
//
// One table of input sequences, the union of what xterm, VTE, Konsole, rxvt,
// st, tmux, screen, PuTTY and the Linux console send, each in its plain form; the
// modifiers that xterm adds as a parameter (ESC [ 1 ; N X, ESC [ n ; N ~) and
// rxvt's suffixes ($ Shift, ^ Ctrl, @ both) are taken off by the decoder and
// come here as bits. Then the PC's codes of each key, plain and with Shift,
// Ctrl or Alt, as the PC BIOS delivers them; and the PC's Alt scan codes of
// the character keys, reached for Cyrillic letters through the standard
// Russian layout, since the PC's scan code belongs to the physical key.
#include <cstring>

#include "screen/terminal/terminal.h"

namespace {

enum Key { F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
           Home, Up, PgUp, Left, Right, End, Down, PgDn, Ins, Del, BackTab, KeypadEnter };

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

struct InputSequence {
  const char* sequence;
  Key key;
  unsigned modifiers;  // held by the sequence itself
};

constexpr InputSequence Sequences[] = {
    // Cursor keys, normal and application mode; Home and End the same way
    // (xterm, VTE, Konsole, kitty, Alacritty, tmux).
    {"\x1B[A", Up, 0}, {"\x1B[B", Down, 0}, {"\x1B[C", Right, 0}, {"\x1B[D", Left, 0},
    {"\x1BOA", Up, 0}, {"\x1BOB", Down, 0}, {"\x1BOC", Right, 0}, {"\x1BOD", Left, 0},
    {"\x1B[H", Home, 0}, {"\x1B[F", End, 0}, {"\x1BOH", Home, 0}, {"\x1BOF", End, 0},
    // rxvt: Shift and Ctrl with the cursor keys.
    {"\x1B[a", Up, ShiftModifier}, {"\x1B[b", Down, ShiftModifier},
    {"\x1B[c", Right, ShiftModifier}, {"\x1B[d", Left, ShiftModifier},
    {"\x1BOa", Up, ControlModifier}, {"\x1BOb", Down, ControlModifier},
    {"\x1BOc", Right, ControlModifier}, {"\x1BOd", Left, ControlModifier},
    // The editing keypad (xterm, VTE, Konsole); 1 and 4 from tmux, screen
    // and the Linux console, 7 and 8 from rxvt.
    {"\x1B[1~", Home, 0}, {"\x1B[2~", Ins, 0}, {"\x1B[3~", Del, 0}, {"\x1B[4~", End, 0},
    {"\x1B[5~", PgUp, 0}, {"\x1B[6~", PgDn, 0}, {"\x1B[7~", Home, 0}, {"\x1B[8~", End, 0},
    // st 0.9: Del, Ins and Ctrl+End.
    {"\x1B[P", Del, 0}, {"\x1B[4h", Ins, 0}, {"\x1B[J", End, ControlModifier},
    // F1-F4: SS3, plain or (xterm, whose CSI 1 ; N P to S the decoder takes
    // as these) with modifiers; CSI 11-14 (rxvt, old xterm); ESC [ [ (the
    // Linux console, also F5).
    {"\x1BOP", F1, 0}, {"\x1BOQ", F2, 0}, {"\x1BOR", F3, 0}, {"\x1BOS", F4, 0},
    {"\x1B[11~", F1, 0}, {"\x1B[12~", F2, 0}, {"\x1B[13~", F3, 0}, {"\x1B[14~", F4, 0},
    {"\x1B[[A", F1, 0}, {"\x1B[[B", F2, 0}, {"\x1B[[C", F3, 0}, {"\x1B[[D", F4, 0},
    {"\x1B[[E", F5, 0},
    // F5-F12 (every terminal but the Linux console's F5).
    {"\x1B[15~", F5, 0}, {"\x1B[17~", F6, 0}, {"\x1B[18~", F7, 0}, {"\x1B[19~", F8, 0},
    {"\x1B[20~", F9, 0}, {"\x1B[21~", F10, 0}, {"\x1B[23~", F11, 0}, {"\x1B[24~", F12, 0},
    // Shift+Tab (xterm, VTE, rxvt); keypad Enter in application mode.
    {"\x1B[Z", BackTab, ShiftModifier}, {"\x1BOM", KeypadEnter, 0},
    // PuTTY (0.78, measured in pterm): its VT100+ function keys F5-F10, the
    // End of its rxvt Home and End, and of its SCO function keys and editing
    // keys those that mean nothing else (its F1 ESC [ M begins a mouse
    // report, its F4 ESC [ P is st's Del; ESC [ I and ESC [ O are focus
    // reports only where the start did not turn those off).
    {"\x1BOT", F5, 0}, {"\x1BOU", F6, 0}, {"\x1BOV", F7, 0}, {"\x1BOW", F8, 0},
    {"\x1BOX", F9, 0}, {"\x1BOY", F10, 0}, {"\x1BOw", End, 0},
    {"\x1B[N", F2, 0}, {"\x1B[O", F3, 0}, {"\x1B[Q", F5, 0}, {"\x1B[R", F6, 0},
    {"\x1B[S", F7, 0}, {"\x1B[T", F8, 0}, {"\x1B[U", F9, 0}, {"\x1B[V", F10, 0},
    {"\x1B[I", PgUp, 0}, {"\x1B[G", PgDn, 0}, {"\x1B[L", Ins, 0},
};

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

// The standard Russian layout (ЙЦУКЕН): the small letters in CP866,
// й ц у к е н г ш щ з х ъ  ф ы в а п р о л д ж э  я ч с м и т ь б ю  ё,
// and the Latin keys they lie on.
constexpr char RussianLetters[] =
    "\xA9\xE6\xE3\xAA\xA5\xAD\xA3\xE8\xE9\xA7\xE5\xEA"
    "\xE4\xEB\xA2\xA0\xAF\xE0\xAE\xAB\xA4\xA6\xED"
    "\xEF\xE7\xE1\xAC\xA8\xE2\xEC\xA1\xEE"
    "\xF1";
constexpr char RussianKeys[] = "qwertyuiop[]asdfghjkl;'zxcvbnm,.`";
static_assert(sizeof RussianLetters == sizeof RussianKeys, "one key per letter");

// CP866 capital letters to small ones.
uint8_t SmallLetter(uint8_t character) {
  if (character >= 0x80 && character <= 0x8F) return static_cast<uint8_t>(character + 0x20);
  if (character >= 0x90 && character <= 0x9F) return static_cast<uint8_t>(character + 0x50);
  if (character == 0xF0) return 0xF1;
  return character;
}

}  // namespace

bool SequenceKey(const std::string& plainSequence, unsigned modifiers, TerminalKey& key) {
  for (const InputSequence& entry : Sequences) {
    if (plainSequence != entry.sequence) continue;
    const unsigned held = modifiers | entry.modifiers;
    const PcCodes& codes = Codes[entry.key];
    key.key = (held & AltModifier)       ? codes.alt
              : (held & ControlModifier) ? codes.control
              : (held & ShiftModifier)   ? codes.shifted
                                         : codes.plain;
    // A terminal tells Shift only with a key it modifies: report the left one.
    key.shiftState = (held & ShiftModifier) ? 0x02 : 0;
    return true;
  }
  return false;
}

bool AltCharacterKey(uint8_t character, TerminalKey& key) {
  key.shiftState = 0;
  switch (character) {
    case 0x08: case 0x7F: key.key = Ext(14); return true;   // Alt+Backspace
    case 0x09: key.key = Ext(165); return true;             // Alt+Tab
    case 0x0A: case 0x0D: key.key = Ext(28); return true;   // Alt+Enter
    case 0x20: key.key = Char(0x20); return true;           // Alt+Space is Space
    default: break;
  }
  if (character == 0) return false;
  char keyCharacter = static_cast<char>(character);
  if (const char* letter = std::strchr(RussianLetters, SmallLetter(character)))
    keyCharacter = RussianKeys[letter - RussianLetters];
  else if (const char* shifted = std::strchr(ShiftedCharacters, keyCharacter))
    keyCharacter = KeyCharacters[shifted - ShiftedCharacters];
  const char* found = std::strchr(KeyCharacters, keyCharacter);
  if (found == nullptr) return false;
  key.key = Ext(AltScanCodes[found - KeyCharacters]);
  return true;
}

bool ControlCharacterKey(uint8_t character, TerminalKey& key) {
  if (character == 0) return false;
  char letter = static_cast<char>(character);
  if (const char* russian = std::strchr(RussianLetters, SmallLetter(character)))
    letter = RussianKeys[russian - RussianLetters];
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  if (letter < 'a' || letter > 'z') return false;
  key = TerminalKey{Char(static_cast<uint8_t>(letter - 'a' + 1)), 0};
  return true;
}

TerminalKey CharacterKey(uint8_t character) {
  // Backspace comes as DEL from most terminals and as BS from some; the PC
  // gives 8 for both. tmux sends the keypad's Enter as LF. NUL is Ctrl+@,
  // which the PC delivers as scan code 3.
  if (character == 0x7F || character == 0x08) return TerminalKey{Char(8), 0};
  if (character == 0x0A) return TerminalKey{Char(13), 0};
  if (character == 0x00) return TerminalKey{Ext(3), 0};
  return TerminalKey{Char(character), 0};
}
