// The key decoder: terminal bytes and the time they came in, to PC keys.
//
// Every read is decoded at once into whole keys; what cannot be decoded yet
// (the start of an escape sequence, part of a UTF-8 character) is held for
// the next read, so that keys typed ahead are dropped as whole keys and never
// half a sequence. A lone ESC is the Esc key once EscapeTimeoutMs pass with
// nothing after it, or when the next read starts with anything but [ or O:
// Alt+key arrives as ESC and the key in one read. Unknown sequences are
// swallowed whole, never typed as text. Bytes held when the program found no
// key waiting were typed ahead: the key they make is dropped when it is whole.
#include <deque>

#include "screen/terminal/terminal.h"

namespace {

constexpr char Escape = '\x1B';
// Longer "sequences" are garbage, not keys.
constexpr size_t LongestSequence = 32;

std::string held;
int64_t heldSince = 0;
bool heldTypedAhead = false;
std::deque<TerminalKey> decoded;

enum class Parse { Key, Skip, Incomplete };

struct Item {
  Parse parse;
  size_t length;
  TerminalKey key;
};

Item Skip(size_t length) { return Item{Parse::Skip, length, {}}; }
Item Incomplete() { return Item{Parse::Incomplete, 0, {}}; }
Item KeyItem(size_t length, TerminalKey key) { return Item{Parse::Key, length, key}; }

Item LookedUp(const std::string& plain, unsigned modifiers, size_t length) {
  TerminalKey key{};
  return SequenceKey(plain, modifiers, key) ? KeyItem(length, key) : Skip(length);
}

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
unsigned Modifiers(const std::string& parameter) {
  const int value = parameter.empty() ? 1 : std::stoi(parameter);
  const unsigned bits = value > 1 ? static_cast<unsigned>(value - 1) : 0;
  return (bits & 7) | ((bits & 8) ? AltModifier : 0);
}

bool Digits(const std::string& text) {
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return text.size() <= 4;
}

// ESC [ ... at start; the Linux console's ESC [ [ X among them.
Item ParseCsi(const std::string& bytes, size_t start, unsigned modifiers) {
  size_t at = start + 2;
  if (at == bytes.size()) return Incomplete();
  if (bytes[at] == '[') {
    if (at + 1 == bytes.size()) return Incomplete();
    return LookedUp(bytes.substr(start, 4), modifiers, 4);
  }
  const size_t parametersStart = at;
  while (at < bytes.size() && bytes[at] >= 0x30 && bytes[at] <= 0x3F) ++at;
  const size_t parametersEnd = at;
  // rxvt ends Shift+key with $, which would otherwise begin an intermediate.
  const bool rxvtShift = at < bytes.size() && bytes[at] == '$';
  if (!rxvtShift)
    while (at < bytes.size() && bytes[at] >= 0x20 && bytes[at] <= 0x2F) ++at;
  if (at == bytes.size())
    return at - start > LongestSequence ? Skip(at - start) : Incomplete();
  const char final = bytes[at];
  if (!rxvtShift && (final < 0x40 || final > 0x7E)) return Skip(at - start);
  const size_t length = at - start + 1;
  if (at != parametersEnd && !rxvtShift) return Skip(length);  // intermediates: not a key

  const std::string parameters = bytes.substr(parametersStart, parametersEnd - parametersStart);
  const size_t semicolon = parameters.find(';');
  const std::string first = parameters.substr(0, semicolon);
  const std::string second = semicolon == std::string::npos ? "" : parameters.substr(semicolon + 1);
  if (!Digits(first) || !Digits(second)) return Skip(length);
  modifiers |= Modifiers(second);

  if (final == '~' || final == '$' || final == '^' || final == '@') {
    if (first.empty()) return Skip(length);
    if (final == '$') modifiers |= ShiftModifier;
    if (final == '^') modifiers |= ControlModifier;
    if (final == '@') modifiers |= ControlModifier | ShiftModifier;
    return LookedUp("\x1B[" + first + "~", modifiers, length);
  }
  if (!first.empty() && first != "1") return Skip(length);
  return LookedUp(std::string("\x1B[") + final, modifiers, length);
}

// ESC O [modifier digits] X at start.
Item ParseSs3(const std::string& bytes, size_t start, unsigned modifiers) {
  size_t at = start + 2;
  while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9' && at - start < 6) ++at;
  if (at == bytes.size()) return Incomplete();
  const char final = bytes[at];
  if (final < 0x40 || final > 0x7E) return Skip(at - start);
  const std::string digits = bytes.substr(start + 2, at - start - 2);
  return LookedUp(std::string("\x1BO") + final, modifiers | Modifiers(digits), at - start + 1);
}

Item ParseSequence(const std::string& bytes, size_t start, unsigned modifiers) {
  return bytes[start + 1] == '[' ? ParseCsi(bytes, start, modifiers)
                                 : ParseSs3(bytes, start, modifiers);
}

// A typed character in the terminal's encoding at start, as CP866.
Item ParseCharacter(const std::string& bytes, size_t start, bool withAlt) {
  const uint8_t first = static_cast<uint8_t>(bytes[start]);
  TerminalKey key{};
  if (first < 0x20 || first == 0x7F) {
    if (!withAlt) return KeyItem(1, CharacterKey(first));
    return AltCharacterKey(first, key) ? KeyItem(1, key) : Skip(1);
  }
  size_t used = 0;
  char32_t character = 0;
  const auto typed =
      DecodeTypedCharacter(reinterpret_cast<const uint8_t*>(bytes.data()) + start,
                           bytes.size() - start, used, character);
  if (typed == TypedCharacter::Incomplete) return Incomplete();
  uint8_t cp866 = 0;
  if (typed == TypedCharacter::Invalid || !Cp866OfCharacter(character, cp866)) return Skip(used);
  if (!withAlt) return KeyItem(used, CharacterKey(cp866));
  return AltCharacterKey(cp866, key) ? KeyItem(used, key) : Skip(used);
}

// One key (or swallowed bytes) at start; boundary is where this read began.
Item ParseItem(const std::string& bytes, size_t start, size_t boundary) {
  if (bytes[start] != Escape) return ParseCharacter(bytes, start, false);
  if (start + 1 == bytes.size()) return Incomplete();
  const char next = bytes[start + 1];
  const bool sequence = next == '[' || next == 'O';
  // ESC at the end of an earlier read: the Esc key, unless the terminal's
  // write of a sequence was split.
  if (start + 1 == boundary && !sequence) return KeyItem(1, CharacterKey(0x1B));
  if (sequence) return ParseSequence(bytes, start, 0);
  Item item;
  if (next == Escape) {
    // rxvt sends Alt with a cursor or function key as ESC and the sequence;
    // any other ESC ESC is Esc twice.
    const bool altSequence =
        start + 2 < bytes.size() && (bytes[start + 2] == '[' || bytes[start + 2] == 'O');
    if (!altSequence) return KeyItem(1, CharacterKey(0x1B));
    item = ParseSequence(bytes, start + 1, AltModifier);
  } else {
    item = ParseCharacter(bytes, start + 1, true);
  }
  if (item.parse != Parse::Incomplete) item.length += 1;
  return item;
}

// Held bytes that waited long enough: a lone ESC is Esc, ESC [ and ESC O
// are Alt+[ and Alt+O; anything longer is dropped.
void ResolveTimedOut(int64_t nowMs) {
  if (held.empty() || held[0] != Escape || nowMs - heldSince < EscapeTimeoutMs) return;
  TerminalKey key{};
  if (!heldTypedAhead && held.size() == 1)
    decoded.push_back(CharacterKey(0x1B));
  else if (!heldTypedAhead && held.size() == 2 && (held[1] == '[' || held[1] == 'O') &&
           AltCharacterKey(static_cast<uint8_t>(held[1]), key))
    decoded.push_back(key);
  held.clear();
  heldTypedAhead = false;
}

}  // namespace

void ResetKeyDecoder() {
  held.clear();
  heldSince = 0;
  heldTypedAhead = false;
  decoded.clear();
}

void FeedKeyBytes(const uint8_t* bytes, size_t count, int64_t nowMs) {
  ResolveTimedOut(nowMs);
  const size_t boundary = held.size();
  std::string buffer = held;
  buffer.append(reinterpret_cast<const char*>(bytes), count);
  size_t at = 0;
  while (at < buffer.size()) {
    const Item item = ParseItem(buffer, at, boundary);
    if (item.parse == Parse::Incomplete) break;
    if (item.parse == Parse::Key && !(heldTypedAhead && at < boundary))
      decoded.push_back(item.key);
    at += item.length;
  }
  // Held bytes from an earlier read keep the time they came in.
  if (at >= boundary) {
    heldSince = nowMs;
    heldTypedAhead = false;
  }
  held = buffer.substr(at);
}

void DropKeyOfHeldBytes() { heldTypedAhead = !held.empty(); }

bool DecodedKeyWaiting(int64_t nowMs) {
  ResolveTimedOut(nowMs);
  return !decoded.empty();
}

bool TakeDecodedKey(TerminalKey& key, int64_t nowMs) {
  if (!DecodedKeyWaiting(nowMs)) return false;
  key = decoded.front();
  decoded.pop_front();
  return true;
}

int KeyDecoderTimeout(int64_t nowMs) {
  if (held.empty() || held[0] != Escape) return -1;
  const int64_t left = heldSince + EscapeTimeoutMs - nowMs;
  return left > 0 ? static_cast<int>(left) : 0;
}
