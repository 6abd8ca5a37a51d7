// The key decoder, fed what real terminals send: tmux 3.3a (send-keys into a
// pane running `cat` on a raw pty, captured byte for byte), libvterm's
// keyboard output at run time, the key strings of the terminfo entries
// linux and rxvt-unicode for the terminals that neither can play, st's,
// xterm's and kitty's documented keys, and PuTTY 0.78's (pterm's) keys in
// its other keyboard settings, captured as tmux's were.
#include <gtest/gtest.h>
#include <vterm.h>

#include <random>
#include <string>
#include <vector>

#include "screen/terminal/encoding.h"
#include "screen/terminal/key_decoder.h"

namespace {

// What libvterm sends for a key, in normal or application cursor-key mode.
std::string Vterm(VTermKey key, int modifiers = 0, bool applicationMode = false) {
  // A new emulator for each key, so no mode set for one row of the table reaches the next.
  VTerm* vterm = vterm_new(25, 80);
  vterm_set_utf8(vterm, 1);
  // Must come before the modes are written, since a reset puts them back to normal. Obtaining the
  // screen also sets up the layer that acts on the mode sequences.
  vterm_screen_reset(vterm_obtain_screen(vterm), 1);
  // ESC [ ? 1 h turns on application cursor keys and ESC = the application keypad, 7 bytes
  // together.
  if (applicationMode) vterm_input_write(vterm, "\x1B[?1h\x1B=", 7);
  vterm_keyboard_key(vterm, key, static_cast<VTermModifier>(modifiers));
  char out[64];
  const size_t length = vterm_output_read(vterm, out, sizeof out);
  vterm_free(vterm);
  // Built from the length, as vterm_output_read adds no terminating zero.
  return std::string(out, length);
}

std::string VtermFunction(int number, int modifiers = 0) {
  // The macro adds the number to the enumerator of function key 0; the sum is an int, which C++
  // does not turn back into the enumeration without a cast.
  return Vterm(static_cast<VTermKey>(VTERM_KEY_FUNCTION(number)), modifiers);
}

// What libvterm sends for a typed character. (Its Alt with a character above
// U+00FF loses the high bits, so Alt with Cyrillic letters comes from tmux.)
std::string VtermCharacter(char32_t character, int modifiers = 0) {
  VTerm* vterm = vterm_new(25, 80);
  vterm_set_utf8(vterm, 1);
  // Takes the code point and encodes it on output, so ц comes out as the bytes D1 86.
  vterm_keyboard_unichar(vterm, character, static_cast<VTermModifier>(modifiers));
  char out[64];
  const size_t length = vterm_output_read(vterm, out, sizeof out);
  vterm_free(vterm);
  return std::string(out, length);
}

// libvterm's modifier bits, for the calls that produce bytes; the shift state that a KeyCase
// expects is a different set of values.
constexpr int Shift = VTERM_MOD_SHIFT, Alt = VTERM_MOD_ALT, Ctrl = VTERM_MOD_CTRL;

// The bytes one key press sends and the key that must come of them. The bytes are a std::string
// because Ctrl+Space is the single byte 0; source only names the row in messages.
struct KeyCase {
  const char* source;
  std::string bytes;
  PcKey key;
  uint8_t shiftState;
};


// The table is built once, at first use. It drives the tests of whole reads, split reads, keys
// typed ahead and random streams, so a new row must give exactly one key, and give it at its last
// byte without waiting for a timeout.
const std::vector<KeyCase>& KeyCases() {
  // The modifier number in a sequence is one more than the sum of its bits, Shift 1, Alt 2, Ctrl
  // 4. So 1;5A is Ctrl+Up, and 1095;195u is 194 = 128 + 64 + 2, Alt alone once the locks are
  // dropped. Ctrl+Up has a scan code of its own and state 0, Shift+Up is the plain Up with
  // LeftShiftHeld, and Shift+F1 has both a code of its own and the state.
  static const std::vector<KeyCase> cases = {
      {"tmux F1", "\x1BOP", ExtKey(KeyF1), 0},
      {"tmux F2", "\x1BOQ", ExtKey(KeyF2), 0},
      {"tmux F3", "\x1BOR", ExtKey(KeyF3), 0},
      {"tmux F4", "\x1BOS", ExtKey(KeyF4), 0},
      {"tmux F5", "\x1B[15~", ExtKey(KeyF5), 0},
      {"tmux F6", "\x1B[17~", ExtKey(KeyF6), 0},
      {"tmux F7", "\x1B[18~", ExtKey(KeyF7), 0},
      {"tmux F8", "\x1B[19~", ExtKey(KeyF8), 0},
      {"tmux F9", "\x1B[20~", ExtKey(KeyF9), 0},
      {"tmux F10", "\x1B[21~", ExtKey(KeyF10), 0},
      {"tmux Home", "\x1B[1~", ExtKey(KeyHome), 0},
      {"tmux End", "\x1B[4~", ExtKey(KeyEnd), 0},
      {"tmux PPage", "\x1B[5~", ExtKey(KeyPgUp), 0},
      {"tmux NPage", "\x1B[6~", ExtKey(KeyPgDn), 0},
      {"tmux IC", "\x1B[2~", ExtKey(KeyIns), 0},
      {"tmux DC", "\x1B[3~", ExtKey(KeyDel), 0},
      {"tmux Up", "\x1B[A", ExtKey(KeyUp), 0},
      {"tmux Down", "\x1B[B", ExtKey(KeyDown), 0},
      {"tmux Left", "\x1B[D", ExtKey(KeyLeft), 0},
      {"tmux Right", "\x1B[C", ExtKey(KeyRight), 0},
      {"tmux Up, application mode", "\x1BOA", ExtKey(KeyUp), 0},
      {"tmux Down, application mode", "\x1BOB", ExtKey(KeyDown), 0},
      {"tmux Left, application mode", "\x1BOD", ExtKey(KeyLeft), 0},
      {"tmux Right, application mode", "\x1BOC", ExtKey(KeyRight), 0},
      {"tmux C-Home", "\x1B[1;5H", ExtKey(KeyCtrlHome), 0},
      {"tmux C-End", "\x1B[1;5F", ExtKey(KeyCtrlEnd), 0},
      {"tmux S-IC", "\x1B[2;2~", ExtKey(KeyIns), LeftShiftHeld},
      {"tmux S-F1", "\x1B[1;2P", ExtKey(KeyShiftF1), LeftShiftHeld},
      {"tmux C-F5", "\x1B[15;5~", ExtKey(KeyCtrlF5), 0},
      {"tmux S-Up", "\x1B[1;2A", ExtKey(KeyUp), LeftShiftHeld},
      {"tmux C-Up", "\x1B[1;5A", ExtKey(KeyCtrlUp), 0},
      {"tmux M-Up", "\x1B[1;3A", ExtKey(KeyAltUp), 0},
      {"tmux C-Right", "\x1B[1;5C", ExtKey(KeyCtrlRight), 0},
      {"tmux BTab", "\x1B[Z", ExtKey(KeyShiftTab), LeftShiftHeld},
      {"tmux BSpace", "\x7F", CharKey(KeyBackspace), 0},
      {"tmux Enter", "\r", CharKey(KeyEnter), 0},
      {"tmux KPEnter", "\n", CharKey(KeyEnter), 0},
      {"tmux KPEnter, application mode", "\x1BOM", CharKey(KeyEnter), 0},
      {"tmux Tab", "\t", CharKey(KeyTab), 0},
      {"tmux C-y", "\x19", CharKey(KeyCtrlY), 0},
      {"tmux C-a", "\x01", CharKey(1), 0},
      {"tmux C-Space", std::string(1, '\0'), ExtKey(KeyCtrlAt), 0},
      {"tmux M-w", "\x1Bw", ExtKey(KeyAltW), 0},
      {"tmux M-W", "\x1BW", ExtKey(KeyAltW), 0},
      {"tmux M-p", "\x1Bp", ExtKey(KeyAltP), 0},
      {"tmux M-]", "\x1B]", ExtKey(KeyAltRightBracket), 0},
      {"tmux M-d", "\x1B" "d", ExtKey(KeyAltD), 0},
      {"tmux M-x", "\x1Bx", ExtKey(KeyAltX), 0},
      {"tmux M-1", "\x1B" "1", ExtKey(KeyAlt1), 0},
      {"tmux M-ц", "\x1B\xD1\x86", ExtKey(KeyAltW), 0},
      {"tmux M-Ц", "\x1B\xD0\xA6", ExtKey(KeyAltW), 0},
      {"tmux M-ё", "\x1B\xD1\x91", ExtKey(41), 0},
      {"tmux M-BSpace", "\x1B\x7F", ExtKey(KeyAltBackspace), 0},
      {"tmux M-Enter", "\x1B\r", ExtKey(KeyAltEnter), 0},
      {"tmux M-Tab", "\x1B\t", ExtKey(KeyAltTab), 0},
      {"tmux M-Space", "\x1B ", CharKey(' '), 0},
      {"tmux й", "\xD0\xB9", CharKey(0xA9), 0},
      {"tmux Ё", "\xD0\x81", CharKey(0xF0), 0},
      {"tmux №", "\xE2\x84\x96", CharKey(0xFC), 0},
      {"tmux ў", "\xD1\x9E", CharKey(0xF7), 0},

      {"libvterm Enter", Vterm(VTERM_KEY_ENTER), CharKey(KeyEnter), 0},
      {"libvterm Tab", Vterm(VTERM_KEY_TAB), CharKey(KeyTab), 0},
      {"libvterm Shift+Tab", Vterm(VTERM_KEY_TAB, Shift), ExtKey(KeyShiftTab), LeftShiftHeld},
      {"libvterm Backspace", Vterm(VTERM_KEY_BACKSPACE), CharKey(KeyBackspace), 0},
      {"libvterm Alt+Backspace", Vterm(VTERM_KEY_BACKSPACE, Alt), ExtKey(KeyAltBackspace), 0},
      {"libvterm Up", Vterm(VTERM_KEY_UP), ExtKey(KeyUp), 0},
      {"libvterm Down, application mode", Vterm(VTERM_KEY_DOWN, 0, true), ExtKey(KeyDown), 0},
      {"libvterm Ctrl+Left", Vterm(VTERM_KEY_LEFT, Ctrl), ExtKey(KeyCtrlLeft), 0},
      {"libvterm Ins", Vterm(VTERM_KEY_INS), ExtKey(KeyIns), 0},
      {"libvterm Shift+Ins", Vterm(VTERM_KEY_INS, Shift), ExtKey(KeyIns), LeftShiftHeld},
      {"libvterm Del", Vterm(VTERM_KEY_DEL), ExtKey(KeyDel), 0},
      {"libvterm Home", Vterm(VTERM_KEY_HOME), ExtKey(KeyHome), 0},
      {"libvterm End", Vterm(VTERM_KEY_END), ExtKey(KeyEnd), 0},
      {"libvterm Home, application mode", Vterm(VTERM_KEY_HOME, 0, true), ExtKey(KeyHome), 0},
      {"libvterm End, application mode", Vterm(VTERM_KEY_END, 0, true), ExtKey(KeyEnd), 0},
      {"libvterm Ctrl+Home", Vterm(VTERM_KEY_HOME, Ctrl), ExtKey(KeyCtrlHome), 0},
      {"libvterm Ctrl+End", Vterm(VTERM_KEY_END, Ctrl), ExtKey(KeyCtrlEnd), 0},
      {"libvterm PgUp", Vterm(VTERM_KEY_PAGEUP), ExtKey(KeyPgUp), 0},
      {"libvterm PgDn", Vterm(VTERM_KEY_PAGEDOWN), ExtKey(KeyPgDn), 0},
      {"libvterm F1", VtermFunction(1), ExtKey(KeyF1), 0},
      {"libvterm F4", VtermFunction(4), ExtKey(KeyF4), 0},
      {"libvterm F5", VtermFunction(5), ExtKey(KeyF5), 0},
      {"libvterm F7", VtermFunction(7), ExtKey(KeyF7), 0},
      {"libvterm F10", VtermFunction(10), ExtKey(KeyF10), 0},
      {"libvterm Shift+F1", VtermFunction(1, Shift), ExtKey(KeyShiftF1), LeftShiftHeld},
      {"libvterm Alt+F10", VtermFunction(10, Alt), ExtKey(KeyAltF10), 0},
      {"libvterm keypad Enter", Vterm(VTERM_KEY_KP_ENTER), CharKey(KeyEnter), 0},
      {"libvterm keypad Enter, application mode", Vterm(VTERM_KEY_KP_ENTER, 0, true), CharKey(KeyEnter),
       0},
      {"libvterm Alt+Enter", Vterm(VTERM_KEY_ENTER, Alt), ExtKey(KeyAltEnter), 0},
      {"libvterm Alt+W", VtermCharacter('w', Alt), ExtKey(KeyAltW), 0},
      {"libvterm Alt+X", VtermCharacter('x', Alt), ExtKey(KeyAltX), 0},
      {"libvterm Alt+]", VtermCharacter(']', Alt), ExtKey(KeyAltRightBracket), 0},
      {"libvterm Alt+D", VtermCharacter('d', Alt), ExtKey(KeyAltD), 0},
      {"libvterm Alt+P", VtermCharacter('p', Alt), ExtKey(KeyAltP), 0},
      {"libvterm Ctrl+A", VtermCharacter('a', Ctrl), CharKey(1), 0},
      {"libvterm Ctrl+Y", VtermCharacter('y', Ctrl), CharKey(KeyCtrlY), 0},
      {"libvterm W", VtermCharacter('W'), CharKey('W'), 0},
      {"libvterm ц", VtermCharacter(U'ц'), CharKey(0xE6), 0},
      {"libvterm Ц", VtermCharacter(U'Ц'), CharKey(0x96), 0},
      {"libvterm no-break space", VtermCharacter(U'\u00A0'), CharKey(0xFF), 0},

      {"terminfo linux kf1", "\x1B[[A", ExtKey(KeyF1), 0},
      {"terminfo linux kf2", "\x1B[[B", ExtKey(KeyF2), 0},
      {"terminfo linux kf3", "\x1B[[C", ExtKey(KeyF3), 0},
      {"terminfo linux kf4", "\x1B[[D", ExtKey(KeyF4), 0},
      {"terminfo linux kf5", "\x1B[[E", ExtKey(KeyF5), 0},
      {"terminfo linux kf10", "\x1B[21~", ExtKey(KeyF10), 0},
      {"terminfo linux khome", "\x1B[1~", ExtKey(KeyHome), 0},
      {"terminfo linux kend", "\x1B[4~", ExtKey(KeyEnd), 0},
      {"terminfo rxvt-unicode kf1", "\x1B[11~", ExtKey(KeyF1), 0},
      {"terminfo rxvt-unicode kf4", "\x1B[14~", ExtKey(KeyF4), 0},
      {"terminfo rxvt-unicode khome", "\x1B[7~", ExtKey(KeyHome), 0},
      {"terminfo rxvt-unicode kend", "\x1B[8~", ExtKey(KeyEnd), 0},
      {"terminfo rxvt-unicode kHOM5", "\x1B[7^", ExtKey(KeyCtrlHome), 0},
      {"terminfo rxvt-unicode kEND5", "\x1B[8^", ExtKey(KeyCtrlEnd), 0},
      {"terminfo rxvt-unicode kIC", "\x1B[2$", ExtKey(KeyIns), LeftShiftHeld},
      {"terminfo rxvt-unicode kUP", "\x1B[a", ExtKey(KeyUp), LeftShiftHeld},
      {"terminfo rxvt-unicode kLFT5", "\x1BOd", ExtKey(KeyCtrlLeft), 0},
      {"terminfo rxvt-unicode Alt+Up", "\x1B\x1B[A", ExtKey(KeyAltUp), 0},
      {"terminfo xterm khome", "\x1BOH", ExtKey(KeyHome), 0},
      {"terminfo xterm kend", "\x1BOF", ExtKey(KeyEnd), 0},
      {"terminfo xterm kf1 with Shift, older form", "\x1BO2P", ExtKey(KeyShiftF1), LeftShiftHeld},

      {"libvterm Ctrl+F1", VtermFunction(1, Ctrl), ExtKey(KeyCtrlF1), 0},
      {"libvterm Shift+F4", VtermFunction(4, Shift), ExtKey(KeyShiftF4), LeftShiftHeld},
      {"st 0.9 Delete", "\x1B[P", ExtKey(KeyDel), 0},
      {"st 0.9 Insert", "\x1B[4h", ExtKey(KeyIns), 0},
      {"st 0.9 Ctrl+End", "\x1B[J", ExtKey(KeyCtrlEnd), 0},
      // 8-bit meta, xterm's and mlterm's default: the letter with bit 7 set,
      // sent in UTF-8 as a Latin-1 character.
      {"xterm 8-bit meta Alt+x (U+00F8)", "\xC3\xB8", ExtKey(KeyAltX), 0},
      {"xterm 8-bit meta Alt+w (U+00F7)", "\xC3\xB7", ExtKey(KeyAltW), 0},
      {"xterm 8-bit meta Alt+W (U+00D7)", "\xC3\x97", ExtKey(KeyAltW), 0},
      {"xterm 8-bit meta Alt+a (U+00E1)", "\xC3\xA1", ExtKey(KeyAltA), 0},
      {"xterm 8-bit meta Alt+z (U+00FA)", "\xC3\xBA", ExtKey(44), 0},
      {"xterm 8-bit meta Alt+A (U+00C1)", "\xC3\x81", ExtKey(KeyAltA), 0},
      {"xterm 8-bit meta Alt+Z (U+00DA)", "\xC3\x9A", ExtKey(44), 0},
      {"tmux C-z", "\x1A", CharKey(KeyCtrlZ), 0},

      // kitty's CSI codepoint ; modifiers u: Shift, Caps Lock (64) and Num
      // Lock (128) do not count.
      {"kitty Alt+ч", "\x1B[1095;3u", ExtKey(KeyAltX), 0},
      {"kitty Alt+Shift+ч", "\x1B[1095;4u", ExtKey(KeyAltX), 0},
      {"kitty Alt+ч, Caps Lock and Num Lock on", "\x1B[1095;195u", ExtKey(KeyAltX), 0},
      {"kitty Alt+w", "\x1B[119;3u", ExtKey(KeyAltW), 0},
      {"kitty Ctrl+Z", "\x1B[122;5u", CharKey(KeyCtrlZ), 0},
      {"kitty Ctrl+Shift+Z", "\x1B[122;6u", CharKey(KeyCtrlZ), 0},
      {"kitty Ctrl+я (on the Z key)", "\x1B[1103;5u", CharKey(KeyCtrlZ), 0},
      {"kitty Ctrl+y", "\x1B[121;5u", CharKey(KeyCtrlY), 0},
      {"kitty ч", "\x1B[1095u", CharKey(0xE7), 0},
      {"kitty x, Num Lock on", "\x1B[120;129u", CharKey('x'), 0},
      {"kitty Enter", "\x1B[13u", CharKey(KeyEnter), 0},
      {"kitty Esc", "\x1B[27u", CharKey(KeyEsc), 0},
      {"kitty Tab", "\x1B[9u", CharKey(KeyTab), 0},
      {"kitty Backspace", "\x1B[127u", CharKey(KeyBackspace), 0},
      {"kitty Alt+Enter", "\x1B[13;3u", ExtKey(KeyAltEnter), 0},

      // PuTTY: VT100+ function keys, rxvt Home and End, SCO function and
      // editing keys (its F1 and F4 there mean something else to others).
      {"PuTTY VT100+ F5", "\x1BOT", ExtKey(KeyF5), 0},
      {"PuTTY VT100+ F6", "\x1BOU", ExtKey(KeyF6), 0},
      {"PuTTY VT100+ F7", "\x1BOV", ExtKey(KeyF7), 0},
      {"PuTTY VT100+ F8", "\x1BOW", ExtKey(KeyF8), 0},
      {"PuTTY VT100+ F9", "\x1BOX", ExtKey(KeyF9), 0},
      {"PuTTY VT100+ F10", "\x1BOY", ExtKey(KeyF10), 0},
      {"PuTTY rxvt End", "\x1BOw", ExtKey(KeyEnd), 0},
      {"PuTTY SCO F2", "\x1B[N", ExtKey(KeyF2), 0},
      {"PuTTY SCO F3", "\x1B[O", ExtKey(KeyF3), 0},
      {"PuTTY SCO F5", "\x1B[Q", ExtKey(KeyF5), 0},
      {"PuTTY SCO F6", "\x1B[R", ExtKey(KeyF6), 0},
      {"PuTTY SCO F7", "\x1B[S", ExtKey(KeyF7), 0},
      {"PuTTY SCO F8", "\x1B[T", ExtKey(KeyF8), 0},
      {"PuTTY SCO F9", "\x1B[U", ExtKey(KeyF9), 0},
      {"PuTTY SCO F10", "\x1B[V", ExtKey(KeyF10), 0},
      {"PuTTY SCO PgUp", "\x1B[I", ExtKey(KeyPgUp), 0},
      {"PuTTY SCO PgDn", "\x1B[G", ExtKey(KeyPgDn), 0},
      {"PuTTY SCO Ins", "\x1B[L", ExtKey(KeyIns), 0},
      // xterm's F3 with Shift: a cursor position report only inside the
      // start's fence.
      {"xterm Shift+F3", "\x1B[1;2R", ExtKey(KeyShiftF3), LeftShiftHeld},
  };
  return cases;
}

// The clock of these tests, in milliseconds. The decoder is handed the time with each call, so a
// test passes a timeout by adding to this and not by sleeping.
int64_t now = 1000;
// Shared with the encoding by all the helpers below. A test calls Reset before it feeds anything,
// or it would begin with what the test before left behind.
KeyDecoder decoder;
Encoding encoding;

// Assigning empty records drops half-read sequences, open pastes, the flag for expected answers
// and the chosen set, so a test sets those after this call. The clock jumps ten seconds on, far
// past what was pending before.
void Reset() {
  decoder = {};
  encoding = {};
  now += 10000;
}

// Takes a time of its own, so a test can ask about a later moment without moving the clock for the
// calls that follow.
bool KeyWaiting(int64_t nowMs) {
  TerminalKey key{};
  return PeekDecodedKey(decoder, key, nowMs);
}

// One call stands for one read from the terminal. Where a test divides its bytes into calls
// matters: ESC and x in one call are Alt+x, in two calls with a pause they are Esc and x.
void Feed(const std::string& bytes) {
  FeedKeyBytes(decoder, encoding, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), now);
}

// Takes the keys that are ready at the present time, so a test that expects a held Esc moves the
// clock first. Pastes and reports are left for the calls that take them.
std::vector<TerminalKey> TakeAll() {
  std::vector<TerminalKey> keys;
  TerminalKey key{};
  InputArrival arrival{};
  while (TakeDecodedKey(decoder, key, arrival, now)) keys.push_back(key);
  return keys;
}

// More than a message: the test of random streams compares two lists by this text, so whatever
// must agree has to appear in it. Down reads as "(0,80 shift 0)".
std::string Describe(const std::vector<TerminalKey>& keys) {
  std::string text;
  for (const TerminalKey& key : keys)
    text += "(" + std::to_string(key.key.character) + "," + std::to_string(key.key.scanCode) +
            " shift " + std::to_string(key.shiftState) + ") ";
  return text.empty() ? "no key" : text;
}

// All three fields are needed: extended keys share the character 0 and differ by scan code, and
// Shift+Up differs from Up by its state alone.
bool Same(const TerminalKey& key, const KeyCase& expected) {
  return key.key.character == expected.key.character &&
         key.key.scanCode == expected.key.scanCode && key.shiftState == expected.shiftState;
}

void ExpectOneKey(const std::vector<TerminalKey>& keys, const KeyCase& c, const std::string& how) {
  // The size is tested before the first key is read, so an empty list fails with a message and not
  // with an access outside the vector.
  EXPECT_TRUE(keys.size() == 1 && Same(keys[0], c)) << c.source << ", " << how << ": got "
                                                    << Describe(keys);
}

// The clock stands still between feeding and taking, so each key must be recognised from its bytes
// alone and not by a timeout.
TEST(KeyDecoder, EachKeyInOneRead) {
  for (const KeyCase& c : KeyCases()) {
    Reset();
    Feed(c.bytes);
    ExpectOneKey(TakeAll(), c, "one read");
  }
}

TEST(KeyDecoder, EachKeySplitOverReads) {
  // A terminal's write can reach us in pieces; only the ESC of Alt+key must
  // come with the key's first byte, as it does from every terminal.
  for (const KeyCase& c : KeyCases()) {
    // ESC followed by something other than [ or O is Alt with the next key. A cut straight after
    // that ESC could turn it into the Esc key, so it is not tried; before [ and O it is.
    const bool altPrefix = c.bytes.size() >= 2 && c.bytes[0] == '\x1B' && c.bytes[1] != '[' &&
                           c.bytes[1] != 'O';
    // The first cut to try: after 1 byte without such a prefix, after 2 for Alt+ц (ESC D1, then
    // 86), after 3 for ESC ESC [ A. Alt+w has just two bytes, so the loop below does not run for
    // it.
    const size_t firstSplit = !altPrefix ? 1 : c.bytes[1] == '\x1B' ? 3 : 2;
    for (size_t split = firstSplit; split < c.bytes.size(); ++split) {
      Reset();
      Feed(c.bytes.substr(0, split));
      EXPECT_TRUE(TakeAll().empty()) << c.source << ": a key from part of it";
      // A short pause, within which the held bytes must go on waiting for their rest.
      now += 5;
      Feed(c.bytes.substr(split));
      // The whole key must come out once, with nothing left over from the first piece.
      ExpectOneKey(TakeAll(), c, "split after byte " + std::to_string(split));
    }
  }
}

// Feeds all the rows as one read without anything between them. A sequence that took a byte too
// many or too few would spoil the keys after it, and the decoder must hold as many keys as the
// table has rows until they are taken.
TEST(KeyDecoder, KeysTypedAheadComeOutWholeAndInOrder) {
  Reset();
  std::string all;
  for (const KeyCase& c : KeyCases()) all += c.bytes;
  Feed(all);
  const std::vector<TerminalKey> keys = TakeAll();
  // Stops on a wrong count, since the loop below matches keys with rows by their position.
  ASSERT_EQ(keys.size(), KeyCases().size()) << Describe(keys);
  for (size_t i = 0; i < keys.size(); ++i)
    EXPECT_TRUE(Same(keys[i], KeyCases()[i])) << KeyCases()[i].source << ": got "
                                              << Describe({keys[i]});
}

// Where a read may not end without changing what the bytes mean: right
// after an ESC (a pause makes it the Esc key), and right after ESC P, ESC ],
// ESC _ or ESC ^ (Alt with the key at the end of a read, a string that the
// terminal reports when more follows in the same read).
bool CutMatters(const std::string& stream, size_t cut) {
  // Looks at the last byte before the cut, so cut must be at least 1; both callers see to that. In
  // ESC ] 1 1 the cuts after the first and the second byte matter, the one after the third does
  // not.
  if (stream[cut - 1] == '\x1B') return true;
  const char introducer = stream[cut - 1];
  // The test of cut comes first, so the byte two places back is read only if there is one.
  return cut >= 2 && stream[cut - 2] == '\x1B' &&
         (introducer == 'P' || introducer == ']' || introducer == '_' || introducer == '^');
}

TEST(KeyDecoder, AnyStreamGivesTheSameKeysInOneReadAsInPieces) {
  // Keys from the table mixed with stray bytes, cut anywhere that does not
  // change their meaning.
  std::mt19937 random(17);
  // The generator has a fixed seed, so a failing round comes again with the same stream and the
  // same cuts as long as the table and the order of the draws stay as they are.
  for (int round = 0; round < 300; ++round) {
    std::string stream;
    for (int part = 0; part < 12; ++part) {
      // About one part in four is a stray byte of any value, which may be an ESC, a control or
      // half of a character; the others are whole keys from the table.
      if (random() % 4 == 0)
        stream += static_cast<char>(random());
      else
        stream += KeyCases()[random() % KeyCases().size()].bytes;
    }
    Reset();
    size_t at = 0;
    std::vector<TerminalKey> pieces;
    while (at < stream.size()) {
      // A piece of 1 to 6 bytes, made longer until it ends where a cut changes nothing. At the end
      // of the stream substr shortens the piece, while the position may pass the end, which also
      // stops the loop.
      size_t length = 1 + random() % 6;
      while (at + length < stream.size() && CutMatters(stream, at + length)) ++length;
      Feed(stream.substr(at, length));
      at += length;
      // One millisecond a piece, so that what is held waits for the next piece and does not time
      // out between them.
      now += 1;
      // Keys are taken after each piece, so the decoder also has to go on correctly from a buffer
      // that was partly emptied.
      for (const TerminalKey& key : TakeAll()) pieces.push_back(key);
    }
    // Lets out what the end of the stream left waiting, such as a last ESC; the test of a lone Esc
    // holds its timeout to 100 ms at most.
    now += 100;
    for (const TerminalKey& key : TakeAll()) pieces.push_back(key);
    // The same stream again from a clean state, in a single read, as the measure for the pieces.
    Reset();
    Feed(stream);
    now += 100;
    // Stops at the first round that differs and shows both lists of keys in full.
    ASSERT_EQ(Describe(pieces), Describe(TakeAll())) << "round " << round;
  }
}

// The first read is a whole Up and the beginning of something else: a sequence, one with
// parameters, a two-byte letter, or a bare ESC.
TEST(KeyDecoder, AnIncompleteTrailingSequenceWaitsForTheRestOfIt) {
  for (const auto& [first, rest] : {std::pair<std::string, std::string>{"\x1B[A\x1B[", "6~"},
                                    {"\x1B[A\x1B[1;", "5H"},
                                    {"\x1B[A\xD1", "\x86"},
                                    {"\x1B[A\x1B", "OP"}}) {
    Reset();
    Feed(first);
    // Only whole keys come out.
    EXPECT_EQ(TakeAll().size(), 1u) << Describe(TakeAll());
    // Still within the time a bare ESC is held, which the last row needs: ESC and then OP must be
    // one F1, not Esc and two letters.
    now += 20;
    Feed(rest);
    const std::vector<TerminalKey> keys = TakeAll();
    EXPECT_EQ(keys.size(), 1u) << "after " << rest << ": " << Describe(keys);
    // The key is read only when there is exactly one. A '6' would mean that the start of Page Down
    // was given up and its tail taken for typing.
    EXPECT_TRUE(keys.size() != 1 || keys[0].key.character != '6') << "the tail typed as text";
  }
}

TEST(KeyDecoder, AKeyCarriesTheReadOfItsFirstByte) {
  // An Esc, or the start of a sequence, held from one read: the key it
  // becomes came in that read, whenever its rest or its timeout came, so
  // that a key typed ahead stays typed ahead.
  for (const auto& [first, rest] : {std::pair<std::string, std::string>{"\x1B[Bz\x1B", ""},
                                    {"\x1B[Bz\x1B", "x"},
                                    {"\x1B[Bz\x1B[", "6~x"},
                                    {"\x1B[Bz\x1B[1;", "5Hx"},
                                    {"\x1B[Bz\xD1", "\x86x"}}) {
    SCOPED_TRACE(first.substr(1) + rest);
    Reset();
    // Kept because the clock moves on before the keys are taken, and arrivals are compared with
    // this moment.
    const int64_t firstMs = now;
    // Down and z are complete in this read; what follows them is the third key, still held.
    Feed(first);
    now += 20;
    // With an empty rest there is no second read at all, and the ESC becomes a key through its
    // timeout alone.
    if (!rest.empty()) Feed(rest);
    now += 200;
    std::vector<InputArrival> arrivals;
    TerminalKey key{};
    InputArrival arrival{};
    while (TakeDecodedKey(decoder, key, arrival, now)) arrivals.push_back(arrival);
    // Down, z and the held key make three, and the x at the end of a second read makes the fourth.
    // When ESC is followed by a separate x, the two count as two keys and are not joined to Alt+x.
    ASSERT_EQ(arrivals.size(), rest.empty() ? 3u : 4u);
    for (size_t k = 0; k < 3; ++k) {
      // Reads are counted from 1 after Reset. The third key must name read 1 and its time, even
      // where its last bytes came 20 ms later in read 2.
      EXPECT_EQ(arrivals[k].read, 1u) << "key " << k;
      EXPECT_EQ(arrivals[k].milliseconds, firstMs) << "key " << k;
    }
    if (!rest.empty()) {
      EXPECT_EQ(arrivals[3].read, 2u) << "the x of the second read";
    }
    // Each Feed counts as one read; taking keys and letting time pass add none.
    EXPECT_EQ(decoder.reads, rest.empty() ? 1u : 2u);
  }
}

TEST(KeyDecoder, ALoneEscIsEscAfterAtMostTheTimeout) {
  Reset();
  Feed("\x1B");
  // Not a key yet, because the next bytes could make it the start of a sequence.
  EXPECT_FALSE(KeyWaiting(now));
  // The decoder is asked how long it wants to wait, so the test holds for any limit from 1 to 100
  // ms.
  const int timeout = KeyDecoderTimeout(decoder, now);
  EXPECT_GT(timeout, 0);
  EXPECT_LE(timeout, 100);
  // The limit is exact: a millisecond earlier there is no key, and at the limit itself there is
  // one.
  EXPECT_FALSE(KeyWaiting(now + timeout - 1));
  now += timeout;
  const std::vector<TerminalKey> keys = TakeAll();
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].key.character, 27);
  // -1 stands for nothing pending; poll takes the same value as a wait without limit.
  EXPECT_EQ(KeyDecoderTimeout(decoder, now), -1) << "nothing left to time out";
}

TEST(KeyDecoder, EscFollowedLaterByAKeyIsEscAndThatKey) {
  Reset();
  Feed("\x1B");
  now += 30;
  // Nothing is taken between the two reads, so the decoder has to keep the old ESC apart from the
  // new x by itself and not make Alt+x of them.
  Feed("x");
  const std::vector<TerminalKey> keys = TakeAll();
  ASSERT_EQ(keys.size(), 2u) << Describe(keys);
  EXPECT_EQ(keys[0].key.character, 27);
  EXPECT_EQ(keys[1].key.character, 'x');
}

TEST(KeyDecoder, EscBracketAloneIsAltBracketAfterTheTimeout) {
  Reset();
  Feed("\x1B[");
  EXPECT_TRUE(TakeAll().empty());
  // After the wait the two bytes are one key, Alt with [, and not an Esc followed by a typed
  // bracket.
  now += 100;
  const std::vector<TerminalKey> keys = TakeAll();
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].key.scanCode, 26);  // Alt+[
}

TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
  // Reset leaves answersExpected at its default, so the terminal's answers among these rows must
  // vanish like the rest, without giving a key.
  const std::string unknown[] = {
      "\x1B[99~",            // no such key
      "\x1B[201~",           // the end of a paste that never began
      "\x1B[>41;379;0c",     // secondary device attributes (xterm)
      "\x1B[<0;12;5M",       // an SGR mouse report
      "\x1B]11;rgb:0000/0000/0000\x07",  // a colour report, ended by BEL
      "\x1BP>|xterm(379)\x1B\\",          // xterm's version, ended by ST
      "\x1BP1$r0m\x1B\\",                 // a setting other than the cursor's
      "\x1B_Gi=1;OK\x1B\\",               // kitty's graphics answer (APC)
      "\x1B[97;7u",          // kitty's Ctrl+Alt+a
      "\x1B[97;9u",          // kitty's Super+a
      "\x1B[49;5u",          // kitty's Ctrl+1: no control character
      "\x1B[57399u",         // kitty's keypad 0 (private use)
      "\x1B[8364u",          // €, which CP866 lacks
      "\x1B[1u",             // a control that is no key
      "\x1B[97;3:1u",        // with kitty's event type
      "\x1B[?2004;1$y",      // an answer outside the start's fence
      "\x1BP1$r2 q\x1B\\",
      "\x1B[?64;1c",
      "\x1B[27;5;9~",        // xterm's modifyOtherKeys
      "\x1B[1;5;9A",         // three parameters
      "\x1B[12;40R",         // a cursor position report
      "\x1B[1 q",            // with an intermediate
      "\x1BO5Z",             // an unknown SS3 key
      "\x1B[" + std::string(40, '1') + "~",  // overlong
  };
  for (const std::string& sequence : unknown) {
    Reset();
    // The a after the sequence checks both of its ends: stopping early would leave a tail typed as
    // text before the a, and stopping late would swallow the a.
    Feed(sequence + "a");
    const std::vector<TerminalKey> keys = TakeAll();
    ASSERT_EQ(keys.size(), 1u) << sequence.substr(1) << ": " << Describe(keys);
    EXPECT_EQ(keys[0].key.character, 'a') << sequence.substr(1);
  }
}

TEST(KeyDecoder, ACharacterCp866LacksIsIgnored) {
  Reset();
  // The literal is broken before b and c because a hex escape goes on over every hex digit after
  // it. ß is U+00DF, 5Fh with bit 7 set, yet it must not come out as an Alt key.
  Feed("\xE2\x82\xAC\xC3\x9F\xF0\x9F\x98\x80" "b\xFF" "c");  // € ß 😀, an invalid byte
  const std::vector<TerminalKey> keys = TakeAll();
  ASSERT_EQ(keys.size(), 2u) << Describe(keys);
  EXPECT_EQ(keys[0].key.character, 'b');
  EXPECT_EQ(keys[1].key.character, 'c');
}

// The key holds the CP866 byte whatever set it was typed in: ц is C3h from a KOI8-R terminal and
// E6h from a CP866 one, and both give E6h.
TEST(KeyDecoder, TypedTextInKoi8rAndCp866BecomesCp866) {
  struct Case {
    TerminalEncoding encoding;
    std::string bytes;
    PcKey key;
  };
  const Case cases[] = {
      {TerminalEncoding::Koi8r, "\xC3", CharKey(0xE6)},      // ц
      {TerminalEncoding::Koi8r, "\xE3", CharKey(0x96)},      // Ц
      {TerminalEncoding::Koi8r, "\x1B\xC3", ExtKey(KeyAltW)},     // Alt+ц
      {TerminalEncoding::Koi8r, "\xB3", CharKey(0xF0)},      // Ё
      // Bytes that 8-bit meta would make Alt+x and Alt+Shift+W stay letters.
      {TerminalEncoding::Koi8r, "\xF8", CharKey(0x9C)},      // Ь
      {TerminalEncoding::Koi8r, "\xD7", CharKey(0xA2)},      // в
      {TerminalEncoding::Cp866, "\xF8", CharKey(0xF8)},      // °
      {TerminalEncoding::Cp866, "\xE6", CharKey(0xE6)},
      {TerminalEncoding::Cp866, "\x1B\x96", ExtKey(KeyAltW)},     // Alt+Ц
      {TerminalEncoding::Cp866, "\xFF", CharKey(0xFF)},
      // An 8-bit terminal that no name told: Latin-1, and 8-bit meta.
      {TerminalEncoding::EightBit, "\xB0", CharKey(0xF8)},   // °
      {TerminalEncoding::EightBit, "\xA0", CharKey(0xFF)},   // no-break space
      {TerminalEncoding::EightBit, "\xF8", ExtKey(KeyAltX)},      // Alt+x
      {TerminalEncoding::EightBit, "\xBFx", CharKey('x')},   // ¿, which CP866 lacks
      {TerminalEncoding::EightBit, "\x9Bx", CharKey('x')},   // a C1 control
  };
  for (const Case& c : cases) {
    Reset();
    // Must follow Reset, which puts the encoding back to its default.
    SelectEncoding(encoding, c.encoding);
    Feed(c.bytes);
    const std::vector<TerminalKey> keys = TakeAll();
    ASSERT_EQ(keys.size(), 1u) << Describe(keys);
    EXPECT_EQ(keys[0].key.character, c.key.character) << Describe(keys);
    EXPECT_EQ(keys[0].key.scanCode, c.key.scanCode) << Describe(keys);
  }
}

TEST(KeyDecoder, AltWithEveryLetterOfTheRussianLayoutIsAltWithItsKey) {
  // ЙЦУКЕН over QWERTY, and the PC's Alt scan codes of those keys: Q 16 ...
  // ] 27, A 30 ... ' 40, Z 44 ... . 52, ` 41.
  const std::u32string russian = U"йцукенгшщзхъфывапролджэячсмитьбюё";
  // Belongs to the string above place by place, 33 entries each, so the two change together: й
  // comes first with 16, the Q key, and ё last with 41.
  const uint8_t scanCodes[] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 30, 31, 32, 33, 34,
                               35, 36, 37, 38, 39, 40, 44, 45, 46, 47, 48, 49, 50, 51, 52, 41};
  // sizeof gives the number of entries because each is one byte.
  ASSERT_EQ(russian.size(), sizeof scanCodes);
  for (size_t i = 0; i < russian.size(); ++i) {
    uint8_t cp866 = 0;
    ASSERT_TRUE(Cp866OfCharacter(russian[i], cp866));
    // CP866 has its small letters in two runs. Those from р lie 50h above their capitals (E0h to
    // 90h), those from а 20h above (A0h to 80h), and ё at F1h comes right after Ё at F0h.
    const uint8_t capital = cp866 >= 0xE0 && cp866 < 0xF0 ? cp866 - 0x50
                            : cp866 == 0xF1              ? 0xF0
                                                         : cp866 - 0x20;
    for (const uint8_t letter : {cp866, capital}) {
      Reset();
      SelectEncoding(encoding, TerminalEncoding::Cp866);
      // The letter is one byte in CP866 and comes in the same read as the ESC, as Alt with a key
      // does.
      Feed(std::string("\x1B") + static_cast<char>(letter));
      const std::vector<TerminalKey> keys = TakeAll();
      ASSERT_EQ(keys.size(), 1u) << "letter " << i;
      // An extended key has the character 0; a capital must give the same scan code as its small
      // letter.
      EXPECT_EQ(keys[0].key.character, 0) << "letter " << i;
      EXPECT_EQ(keys[0].key.scanCode, scanCodes[i]) << "letter " << i << ", byte " << int{letter};
    }
  }
}

// ---- Pastes -----------------------------------------------------------------

const std::string PasteStart = "\x1B[200~", PasteEnd = "\x1B[201~";

// Gives the pastes that are complete, by their end marker or by their timeout; one still open is
// left in the decoder and does not appear in the list.
std::vector<std::string> TakePastes() {
  std::vector<std::string> pastes;
  std::string text;
  InputArrival arrival{};
  while (TakeDecodedPaste(decoder, text, arrival, now)) pastes.push_back(text);
  return pastes;
}

// Keys and pastes in the order they come: "k" and the character or, for an
// extended key, "s" and the scan code; "p" and the text of a paste.
std::vector<std::string> TakeInOrder() {
  std::vector<std::string> items;
  TerminalKey key{};
  std::string text;
  InputArrival arrival{};
  for (;;) {
    // Asking for a key first keeps the order only because the decoder gives no key that came after
    // a paste still waiting: for a, paste, x the second question about a key must fail until the
    // paste is taken.
    if (TakeDecodedKey(decoder, key, arrival, now))
      items.push_back(key.key.character != 0 ? "k" + std::string(1, static_cast<char>(key.key.character))
                                             : "s" + std::to_string(key.key.scanCode));
    else if (TakeDecodedPaste(decoder, text, arrival, now))
      items.push_back("p" + text);
    else
      return items;
  }
}

TEST(KeyDecoder, APasteIsTextInCp866NeverKeysInOneReadOrInAnyTwo) {
  struct Case {
    const char* what;
    std::string pasted;  // between the markers
    std::string text;    // the paste, CP866
  };
  // ESC, DEL and other controls vanish, while tab, CR and LF each become one blank, so a CR LF
  // pair gives two. Of the four characters in the Cyrillic row just Ё (F0h) and ж (A6h) remain.
  const Case cases[] = {
      {"two lines: CR and LF each a blank", "first line\r\nsecond\n", "first line  second "},
      {"ESC, W and a key's sequence are text", "\x1BW\x1B[A\tw\x1B" "x", "W[A w" "x"},
      {"a false start of the end marker", "a\x1B[20b\x1B[201", "a[20b[201"},
      {"Cyrillic kept, what CP866 lacks dropped", "Ёж€😀\x7F\x01", "\xF0\xA6"},
      {"Ctrl+Z in a paste is no stop", "a\x1Az\x1B[122;5u", "az[122;5u"},
  };
  for (const Case& c : cases) {
    const std::string stream = PasteStart + c.pasted + PasteEnd + "q";
    // Each cut is tried, within both markers too; a split of 0 is an empty read followed by the
    // whole stream.
    for (size_t split = 0; split < stream.size(); ++split) {
      SCOPED_TRACE(std::string(c.what) + ", split after byte " + std::to_string(split));
      Reset();
      Feed(stream.substr(0, split));
      now += 5;
      Feed(stream.substr(split));
      // One paste and then the q, which shows that the end marker was consumed and that typing is
      // read as keys again.
      EXPECT_EQ(TakeInOrder(), (std::vector<std::string>{"p" + c.text, "kq"}));
    }
  }
}

TEST(KeyDecoder, KeysAndPastesComeInTheOrderTheyCame) {
  Reset();
  // The second paste is still open when this read ends, so its d must join the e of the next read
  // into one text.
  Feed("a" + PasteStart + "bc" + PasteEnd + "x\x1B[B" + PasteStart + "d");
  now += 30;
  Feed("e" + PasteEnd + "\x1B");
  // Exactly the timeout is enough to make the last ESC a key.
  now += EscapeTimeoutMs;
  // s80 is Down, which must stay between the two pastes, after the x.
  EXPECT_EQ(TakeInOrder(), (std::vector<std::string>{"ka", "pbc", "kx", "s80", "pde", "k\x1B"}));
}

TEST(KeyDecoder, APasteRightAfterKeysTypedAheadComesWholeAcrossTwoReads) {
  // The reader drops the keys typed ahead; the paste that came behind them
  // goes on through the discard, wherever the read ended.
  const std::string burst = "\x1B[B\x1B[B\x1B[6~xyz";
  // The first read ends in three places in turn: within the pasted text, within the start marker
  // and within the end marker.
  for (const auto& [first, second] :
       {std::pair<std::string, std::string>{burst + PasteStart + "hel", "lo" + PasteEnd},
        {burst + "\x1B[20", "0~hello" + PasteEnd},
        {burst + PasteStart + "hello\x1B[2", "01~"}}) {
    SCOPED_TRACE(first.substr(burst.size() + 1));
    Reset();
    Feed(first);
    // Down twice, Page Down, x, y and z make six. Taking them must leave the unfinished paste or
    // marker behind them untouched.
    EXPECT_EQ(TakeAll().size(), 6u);
    EXPECT_TRUE(TakePastes().empty()) << "half a paste";
    now += 20;
    Feed(second);
    // Asked before the paste is taken: no byte of a divided marker and no letter of the text may
    // turn up as a key.
    EXPECT_EQ(TakeAll().size(), 0u);
    EXPECT_EQ(TakePastes(), std::vector<std::string>{"hello"});
  }
}

TEST(KeyDecoder, APasteWithoutItsEndEndsASecondAfterItsLastByteAndKeepsItsFirst4KiB) {
  Reset();
  Feed(PasteStart + "abc");
  int timeout = KeyDecoderTimeout(decoder, now);
  EXPECT_GT(timeout, EscapeTimeoutMs) << "the wait must wake for the paste's end";
  EXPECT_LE(timeout, PasteTimeoutMs);
  // A millisecond before the paste would end, more bytes come, and the full wait must begin again.
  now += timeout - 1;
  // Up's sequence counts as pasted text here: its ESC is dropped and "[A" is kept.
  Feed("\x1B[A");
  EXPECT_FALSE(DecodedPasteWaiting(decoder, now));
  timeout = KeyDecoderTimeout(decoder, now);
  EXPECT_EQ(timeout, PasteTimeoutMs) << "counted from the last byte";
  now += timeout - 1;
  EXPECT_FALSE(DecodedPasteWaiting(decoder, now));
  now += 1;
  // The end by timeout gives up the text collected so far, and does so at the exact millisecond.
  EXPECT_EQ(TakePastes(), std::vector<std::string>{"abc[A"});
  EXPECT_EQ(KeyDecoderTimeout(decoder, now), -1);
  // The clock ended this paste, not a marker, so this x shows that the decoder has left the paste
  // as well.
  Feed("x");
  ASSERT_EQ(TakeAll().size(), 1u) << "keys again after the paste";

  // Past 4 KiB the text is dropped, but the paste still swallows it.
  Reset();
  // The run of a leaves room for one more byte, so b is the last one kept and the rest up to the
  // marker is dropped. The marker must still be noticed after the text is full, or the x would be
  // swallowed too.
  Feed(PasteStart + std::string(LongestPaste - 1, 'a') + "bc\x1B[A" + "\r" + PasteEnd + "x");
  const std::vector<std::string> pastes = TakePastes();
  ASSERT_EQ(pastes.size(), 1u);
  EXPECT_EQ(pastes[0], std::string(LongestPaste - 1, 'a') + "b");
  const std::vector<TerminalKey> keys = TakeAll();
  ASSERT_EQ(keys.size(), 1u) << Describe(keys);
  EXPECT_EQ(keys[0].key.character, 'x');
}

TEST(KeyDecoder, ASlowPasteEndsOnlyAtItsEndMarkerHoweverLongItTakes) {
  // A piece every 30 ms, as over a slow link, with a near second between
  // some: the keys written in its text stay text.
  Reset();
  Feed(PasteStart);
  // Begins with F5's sequence and ESC x, which would be keys outside a paste. Without its three
  // ESCs a piece adds 105 bytes, so forty pieces make 4200 and pass the 4 KiB that are kept.
  const std::string piece = "\x1B[15~\x1B" "x\x1B" + std::string(100, 'a');
  for (int k = 0; k < 40; ++k) {
    // Every fourth piece comes one millisecond before the paste would time out. As the wait counts
    // from the last byte, the paste stays open although the forty pieces together take many times
    // that limit.
    now += k % 4 == 0 ? PasteTimeoutMs - 1 : 30;
    Feed(piece);
    EXPECT_TRUE(TakeInOrder().empty()) << "piece " << k;
  }
  // Bytes that waited unread while the program was busy belong to it still.
  now += 3 * PasteTimeoutMs;
  // The decoder was asked nothing during the long pause, so the paste is still open here, and
  // feeding the late bytes must add to it and not end it for its age.
  Feed(piece + PasteEnd + "q");
  const std::vector<std::string> items = TakeInOrder();
  ASSERT_EQ(items.size(), 2u);
  // The p is the mark that TakeInOrder puts before a paste; the ESCs of the first piece are gone
  // and the rest is text.
  EXPECT_EQ(items[0].substr(0, 6), "p[15~x");
  // One more than the longest paste, for that mark.
  EXPECT_LE(items[0].size(), 1 + LongestPaste);
  EXPECT_EQ(items[1], "kq");
}

// ---- Reports ----------------------------------------------------------------

TEST(KeyDecoder, TheTerminalsAnswersAreReportsNeverKeysInOneReadOrInAnyTwo) {
  struct Case {
    std::string bytes;
    TerminalReport report;
  };
  // A cursor shape is reported as known whether the answer begins with P1 or P0, as long as it
  // names a shape; an answer with nothing after $r leaves it unknown. In the position answer 1;3
  // the column is the second number.
  const Case cases[] = {
      {"\x1B[?2004;2$y", {TerminalReport::ModeState, 2004, 2, false, "", 0}},
      {"\x1B[?1036;0$y", {TerminalReport::ModeState, 1036, 0, false, "", 0}},
      {"\x1B[?1007;1$y", {TerminalReport::ModeState, 1007, 1, false, "", 0}},
      {"\x1BP1$r2 q\x1B\\", {TerminalReport::CursorShape, 0, 0, true, "2", 0}},
      {"\x1BP0$r6 q\x1B\\", {TerminalReport::CursorShape, 0, 0, true, "6", 0}},
      {"\x1BP0$r\x1B\\", {TerminalReport::CursorShape, 0, 0, false, "", 0}},
      {"\x1B[1;3R", {TerminalReport::CursorPosition, 0, 0, false, "", 3}},
      {"\x1B[?64;1;2;6;9;15;16;17;18;21;22;28c", {TerminalReport::DeviceAttributes, 0, 0, false, "", 0}},
      {"\x1B[?62;c", {TerminalReport::DeviceAttributes, 0, 0, false, "", 0}},
  };
  for (const Case& c : cases) {
    const std::string stream = c.bytes + "a";
    for (size_t split = 0; split < stream.size(); ++split) {
      // Leaves out the cut after ESC P, as ESC P at the end of a read is Alt+P. Cuts after an ESC
      // are tried, because the rest comes 5 ms later and must still be joined to it.
      if (split > 0 && CutMatters(stream, split) && stream[split - 1] != '\x1B') continue;
      SCOPED_TRACE(c.bytes.substr(1) + ", split after byte " + std::to_string(split));
      Reset();
      // Set after Reset, which clears it. Without it these sequences are swallowed and give no
      // report.
      decoder.answersExpected = true;
      Feed(stream.substr(0, split));
      now += 5;
      Feed(stream.substr(split));
      const std::vector<TerminalKey> keys = TakeAll();
      ASSERT_EQ(keys.size(), 1u) << Describe(keys);
      // The a is the only key, so the answer gave none and ended at its own last byte.
      EXPECT_EQ(keys[0].key.character, 'a');
      TerminalReport report{};
      ASSERT_TRUE(TakeTerminalReport(decoder, report));
      EXPECT_EQ(report.kind, c.report.kind);
      EXPECT_EQ(report.mode, c.report.mode);
      EXPECT_EQ(report.state, c.report.state);
      EXPECT_EQ(report.shapeKnown, c.report.shapeKnown);
      EXPECT_EQ(report.shape, c.report.shape);
      EXPECT_EQ(report.column, c.report.column);
      // One answer gives one report, and taking it removes it.
      EXPECT_FALSE(TakeTerminalReport(decoder, report));
    }
  }
}

// What comes after the device attributes' answer was typed or pasted, were
// it the very bytes of an answer: it tells nothing and is no key, and xterm's
// modified F3 is a key again.
TEST(KeyDecoder, AnswersCountOnlyUntilTheDeviceAttributesAnswerThatFencesThem) {
  // Ends with the device attributes, the answer after which no other counts.
  const std::string answers = "\x1B[?2004;2$y\x1BP1$r2 q\x1B\\\x1B[1;3R\x1B[?62;c";
  // Three sequences in the form of answers, then Shift+F3 in the form of a position report, then a
  // plain letter.
  const std::string typedLater = "\x1B[?2004;1$y\x1BP1$r4 q\x1B\\\x1B[?62;c\x1B[1;2Ra";
  // In one read the fence has to work in the middle of Feed, from the byte where the answer ends,
  // and not just from the next read on.
  for (const bool oneRead : {true, false}) {
    SCOPED_TRACE(oneRead ? "one read" : "two reads");
    Reset();
    decoder.answersExpected = true;
    if (oneRead) {
      Feed(answers + typedLater);
    } else {
      Feed(answers);
      now += 5;
      Feed(typedLater);
    }
    std::vector<TerminalReport::Kind> kinds;
    TerminalReport report{};
    while (TakeTerminalReport(decoder, report)) kinds.push_back(report.kind);
    // Four kinds in the order they were sent; a fifth would mean that something after the fence
    // still counted as an answer.
    EXPECT_EQ(kinds, (std::vector<TerminalReport::Kind>{
                         TerminalReport::ModeState, TerminalReport::CursorShape,
                         TerminalReport::CursorPosition, TerminalReport::DeviceAttributes}));
    const std::vector<TerminalKey> keys = TakeAll();
    // The same bytes that gave a position report before the fence now give a key, and the three
    // false answers give nothing.
    ASSERT_EQ(keys.size(), 2u) << Describe(keys);
    EXPECT_EQ(keys[0].key.scanCode, 86) << "Shift+F3";
    EXPECT_EQ(keys[1].key.character, 'a');
  }
}

TEST(KeyDecoder, AltWithTheKeysThatBeginStringsIsAKeyAtTheEndOfARead) {
  // 27 and 25 are the ] and P keys; _ is typed with Shift on the minus key, whose scan code with
  // Alt is 130.
  for (const auto& [bytes, scanCode] : {std::pair<std::string, uint8_t>{"\x1B]", 27},
                                        {"\x1BP", 25},
                                        {"\x1B_", 130}}) {
    Reset();
    Feed(bytes);
    // The clock does not move, so the end of the read alone decides: these keys come out at once,
    // while ESC [ waits for its timeout.
    const std::vector<TerminalKey> keys = TakeAll();
    ASSERT_EQ(keys.size(), 1u) << bytes.substr(1);
    EXPECT_EQ(keys[0].key.scanCode, scanCode) << bytes.substr(1);
  }
}

}  // namespace
