// What the terminal's keys are on the PC keyboard.
//
// One table of input sequences, the union of what xterm, VTE, Konsole, rxvt,
// st, tmux, screen, PuTTY and the Linux console send, each in its plain form; the
// modifiers that xterm adds as a parameter (ESC [ 1 ; N X, ESC [ n ; N ~) and
// rxvt's suffixes ($ Shift, ^ Ctrl, @ both) are taken off by the decoder and
// come here as bits. The PC's codes of each key, and of Alt with a character
// key, are the PC keyboard's (screen/pc_keyboard.h).
#include "screen/pc_keyboard.h"
#include "screen/terminal/key_decoder.h"

namespace {

using namespace pc_keyboard;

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

}  // namespace

bool SequenceKey(const std::string& plainSequence, unsigned modifiers, TerminalKey& key) {
  for (const InputSequence& entry : Sequences) {
    if (plainSequence != entry.sequence) continue;
    const unsigned held = modifiers | entry.modifiers;
    key.key = ModifiedKey(entry.key, (held & AltModifier) != 0, (held & ControlModifier) != 0,
                          (held & ShiftModifier) != 0);
    // A terminal tells Shift only with a key it modifies: report the left one.
    key.shiftState = (held & ShiftModifier) ? LeftShiftHeld : 0;
    return true;
  }
  return false;
}

bool AltCharacterKey(uint8_t character, TerminalKey& key) {
  key.shiftState = 0;
  return AltKeyOfCharacter(character, key.key);
}

bool ControlCharacterKey(uint8_t character, TerminalKey& key) {
  if (character == 0) return false;
  const char latin = LatinKeyOfRussianLetter(character);
  const uint8_t letter = SmallLetterOf(latin != 0 ? static_cast<uint8_t>(latin) : character);
  if (letter < 'a' || letter > 'z') return false;
  key = TerminalKey{CharKey(static_cast<uint8_t>(letter - 'a' + 1)), 0};
  return true;
}

TerminalKey CharacterKey(uint8_t character) {
  // Backspace comes as DEL from most terminals and as BS from some; the PC
  // gives 8 for both. tmux sends the keypad's Enter as LF. NUL is Ctrl+@,
  // which the PC delivers as scan code 3.
  if (character == 0x7F || character == KeyBackspace) return TerminalKey{CharKey(KeyBackspace), 0};
  if (character == '\n') return TerminalKey{CharKey(KeyEnter), 0};
  if (character == 0x00) return TerminalKey{ExtKey(KeyCtrlAt), 0};
  return TerminalKey{CharKey(character), 0};
}
