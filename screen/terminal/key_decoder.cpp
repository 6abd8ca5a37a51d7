// The key decoder: terminal bytes and the time they came in, to PC keys,
// pastes and the terminal's reports.
//
// Every read is decoded at once into whole keys; what cannot be decoded yet
// (the start of an escape sequence, part of a UTF-8 character) is held for
// the next read, so that keys are only ever whole keys and never half a
// sequence. Each key carries the read its first byte came in, so that one
// typed ahead is known as such even when its last byte comes later. A lone
// ESC is the Esc key once EscapeTimeoutMs pass with nothing after it, or
// when the next read starts with anything but [ or O: Alt+key arrives as ESC
// and the key in one read. Unknown sequences are swallowed whole, never
// typed as text; so are the strings (DCS, OSC, APC, PM) that terminals
// report.
//
// The terminal's answers to the start's queries are reports, never keys, and
// only until the answer to the device attributes, which comes after them:
// anything later that looks like one was typed or pasted, and is swallowed.
//
// Everything between ESC [ 200 ~ and ESC [ 201 ~ is a paste, never a key,
// however many reads and however long it takes: it is kept apart and given
// whole, in CP866, once its end comes (or, should it never, once no byte
// of it has come for PasteTimeoutMs). Keys and pastes are given in the
// order they came.
#include <algorithm>
#include <string_view>

#include "screen/terminal/key_decoder.h"

#include "screen/trace.h"

namespace {

constexpr char Escape = '\x1B';
constexpr char Bell = '\x07';
// Longer "sequences" are garbage, not keys; the device attributes that
// xterm reports take 40 bytes.
constexpr size_t LongestSequence = 64;
// A string a terminal reports that runs on longer is dropped.
constexpr size_t LongestString = 512;
constexpr std::string_view PasteEnd = "\x1B[201~";

enum class Parse { Key, Skip, Incomplete, Report, PasteStart };

struct Item {
  Parse parse;
  size_t length;
  TerminalKey key;
  TerminalReport report;
};

Item Skip(size_t length) { return Item{Parse::Skip, length, {}, {}}; }
Item Incomplete() { return Item{Parse::Incomplete, 0, {}, {}}; }
Item KeyItem(size_t length, TerminalKey key) { return Item{Parse::Key, length, key, {}}; }
Item ReportItem(size_t length, const TerminalReport& report) {
  return Item{Parse::Report, length, {}, report};
}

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

// A CSI with a private marker (< = > ?) is a report, never a key. Of them
// the answers to the start's queries count: DECRPM, CSI ? Pm ; Ps $ y, and
// the primary device attributes, CSI ? ... c.
Item ParseReport(bool answersExpected, const std::string& parameters, const std::string& intermediates,
                 char final, size_t length) {
  TerminalReport report{};
  if (parameters[0] != '?' || !answersExpected) return Skip(length);
  if (intermediates.empty() && final == 'c') {
    report.kind = TerminalReport::DeviceAttributes;
    return ReportItem(length, report);
  }
  const size_t semicolon = parameters.find(';');
  if (intermediates != "$" || final != 'y' || semicolon == std::string::npos) return Skip(length);
  const std::string mode = parameters.substr(1, semicolon - 1);
  const std::string state = parameters.substr(semicolon + 1);
  if (mode.empty() || state.empty() || !Digits(mode) || !Digits(state)) return Skip(length);
  report.kind = TerminalReport::ModeState;
  report.mode = std::stoi(mode);
  report.state = std::stoi(state);
  return ReportItem(length, report);
}

// kitty's keys, CSI codepoint ; modifiers u (its modifiers counted as
// xterm's, with Caps Lock 64 and Num Lock 128 besides). Shift, Caps Lock and
// Num Lock do not count; Alt is Alt with the key, Ctrl with a letter is its
// control character; Enter, Esc, Tab and Backspace come by their codes. Any
// other modifier, control or character that CP866 lacks is dropped.
Item KittyKey(const std::string& codepoint, const std::string& parameter, unsigned altPrefix,
              size_t length) {
  if (codepoint.empty()) return Skip(length);
  const int value = parameter.empty() ? 1 : std::stoi(parameter);
  const unsigned bits = value > 1 ? static_cast<unsigned>(value - 1) : 0;
  constexpr unsigned NotCounted = ShiftModifier | 64 | 128;
  const unsigned counted = (bits & ~NotCounted) | altPrefix;
  const int code = std::stoi(codepoint);
  uint8_t character = 0;
  if (code == KeyTab || code == KeyEnter || code == KeyEsc || code == 0x7F)
    character = static_cast<uint8_t>(code);
  else if (code < 0x20 || !Cp866OfCharacter(static_cast<char32_t>(code), character))
    return Skip(length);
  TerminalKey key{};
  const bool known = counted == 0                 ? (key = CharacterKey(character), true)
                     : counted == AltModifier     ? AltCharacterKey(character, key)
                     : counted == ControlModifier ? ControlCharacterKey(character, key)
                                                  : false;
  return known ? KeyItem(length, key) : Skip(length);
}

// A CSI sequence that may be a key: ESC [ first ; second final, each of
// the two a number of at most four digits or nothing.
struct CsiKey {
  std::string first;   // the key's number, or the modifiers' 1
  std::string second;  // the modifiers (xterm's, kitty's)
  bool parameters;     // any parameter at all, a lone ";" too
  char final;
  size_t length;
};

// ESC [ n ~, or rxvt's $ (Shift), ^ (Ctrl) or @ (both) in place of the ~:
// the key numbered n, the paste's start marker among them.
Item NumberedKey(const CsiKey& csi, unsigned modifiers) {
  if (csi.first == "200" && csi.second.empty() && csi.final == '~')
    return Item{Parse::PasteStart, csi.length, {}, {}};
  if (csi.first.empty()) return Skip(csi.length);
  modifiers |= Modifiers(csi.second);
  if (csi.final == '$') modifiers |= ShiftModifier;
  if (csi.final == '^') modifiers |= ControlModifier;
  if (csi.final == '@') modifiers |= ControlModifier | ShiftModifier;
  return LookedUp("\x1B[" + csi.first + "~", modifiers, csi.length);
}

// ESC [ letter, with xterm's modifiers as ESC [ 1 ; N letter: the cursor
// keys, Home and End, F1-F4, and the letters of st and PuTTY.
Item LetterKey(const CsiKey& csi, unsigned modifiers) {
  modifiers |= Modifiers(csi.second);
  // A parameter other than the modifiers' 1: st's ESC [ 4 h, say.
  if (!csi.first.empty() && csi.first != "1")
    return LookedUp("\x1B[" + csi.first + csi.final, modifiers, csi.length);
  // xterm's F1-F4 with modifiers, ESC [ 1 ; N P to S, are its SS3 keys
  // modified; a bare ESC [ P is st's Del.
  if (csi.parameters && csi.final >= 'P' && csi.final <= 'S')
    return LookedUp(std::string("\x1BO") + csi.final, modifiers, csi.length);
  return LookedUp(std::string("\x1B[") + csi.final, modifiers, csi.length);
}

// ESC [ 1 ; column R: the cursor's position on the first row, which the
// start's probe asks for; else (and after the answers' fence) xterm's F3
// with modifiers.
Item PositionOrKey(bool answersExpected, const CsiKey& csi, unsigned modifiers) {
  if (!answersExpected || csi.first != "1" || csi.second.empty()) return LetterKey(csi, modifiers);
  TerminalReport position{};
  position.kind = TerminalReport::CursorPosition;
  position.column = std::stoi(csi.second);
  return ReportItem(csi.length, position);
}

// ESC [ ... at start; the Linux console's ESC [ [ X among them. The bytes
// that end it tell what it is: a report, or a key of one of the forms
// above, or kitty's.
Item ParseCsi(bool answersExpected, const std::string& bytes, size_t start, unsigned modifiers) {
  size_t at = start + 2;
  if (at == bytes.size()) return Incomplete();
  if (bytes[at] == '[') {
    if (at + 1 == bytes.size()) return Incomplete();
    return LookedUp(bytes.substr(start, 4), modifiers, 4);
  }
  const size_t parametersStart = at;
  while (at < bytes.size() && bytes[at] >= 0x30 && bytes[at] <= 0x3F) ++at;
  const size_t parametersEnd = at;
  const std::string parameters = bytes.substr(parametersStart, parametersEnd - parametersStart);
  const bool report = !parameters.empty() && parameters[0] >= '<';
  // rxvt ends Shift+key with $, which would otherwise begin an intermediate.
  const bool rxvtShift = !report && at < bytes.size() && bytes[at] == '$';
  if (!rxvtShift)
    while (at < bytes.size() && bytes[at] >= 0x20 && bytes[at] <= 0x2F) ++at;
  if (at == bytes.size())
    return at - start > LongestSequence ? Skip(at - start) : Incomplete();
  const char final = bytes[at];
  if (!rxvtShift && (final < 0x40 || final > 0x7E)) return Skip(at - start);
  const size_t length = at - start + 1;
  if (report)
    return ParseReport(answersExpected, parameters, bytes.substr(parametersEnd, at - parametersEnd), final,
                       length);
  if (at != parametersEnd && !rxvtShift) return Skip(length);  // intermediates: not a key

  const size_t semicolon = parameters.find(';');
  const CsiKey csi{parameters.substr(0, semicolon),
                   semicolon == std::string::npos ? "" : parameters.substr(semicolon + 1),
                   !parameters.empty(), final, length};
  if (!Digits(csi.first) || !Digits(csi.second)) return Skip(length);
  switch (final) {
    case 'u':
      return KittyKey(csi.first, csi.second, modifiers, length);
    case '~': case '$': case '^': case '@':
      return NumberedKey(csi, modifiers);
    case 'R':
      return PositionOrKey(answersExpected, csi, modifiers);
    default:
      return LetterKey(csi, modifiers);
  }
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

Item ParseSequence(bool answersExpected, const std::string& bytes, size_t start, unsigned modifiers) {
  return bytes[start + 1] == '[' ? ParseCsi(answersExpected, bytes, start, modifiers)
                                 : ParseSs3(bytes, start, modifiers);
}

// ESC P (DCS) or ESC ] (OSC) followed by a parameter byte, or ESC _ (APC)
// or ESC ^ (PM) followed by a character, in the same read: a string that a
// terminal reports. Alone at the end of a read they are Alt with the key.
bool StartsString(const std::string& bytes, size_t start) {
  if (start + 2 >= bytes.size()) return false;
  const char introducer = bytes[start + 1];
  const char first = bytes[start + 2];
  if (introducer == 'P' || introducer == ']') return first >= 0x20 && first <= 0x3F;
  if (introducer == '_' || introducer == '^') return first >= 0x20 && first <= 0x7E;
  return false;
}

// The answer to DECRQSS for the cursor shape: 1 $ r Ps SP q, or 0 $ r when
// the terminal cannot tell (xterm once had the two digits the other way
// round, so either may come with the setting).
Item CursorShapeReport(const std::string& content, size_t length) {
  TerminalReport report{};
  report.kind = TerminalReport::CursorShape;
  if (content.size() < 3 || (content[0] != '0' && content[0] != '1') ||
      content.compare(1, 2, "$r") != 0)
    return Skip(length);
  if (content.size() == 3) return ReportItem(length, report);
  if (content.size() < 5 || content.compare(content.size() - 2, 2, " q") != 0) return Skip(length);
  report.shape = content.substr(3, content.size() - 5);
  if (!Digits(report.shape)) return Skip(length);
  report.shapeKnown = true;
  return ReportItem(length, report);
}

// A string at start, up to ST (ESC \) or BEL; any other ESC ends it too
// and begins what follows.
Item ParseString(bool answersExpected, const std::string& bytes, size_t start) {
  size_t at = start + 2;
  while (at < bytes.size() && bytes[at] != Bell && bytes[at] != Escape) ++at;
  if (at == bytes.size() || (bytes[at] == Escape && at + 1 == bytes.size()))
    return at - start > LongestString ? Skip(at - start) : Incomplete();
  const std::string content = bytes.substr(start + 2, at - start - 2);
  const size_t end = bytes[at] == Bell ? at + 1 : bytes[at + 1] == '\\' ? at + 2 : at;
  if (bytes[start + 1] == 'P' && answersExpected) return CursorShapeReport(content, end - start);
  return Skip(end - start);
}

// 8-bit meta (xterm's and mlterm's default): Alt sets bit 7 of the letter,
// which a UTF-8 terminal sends as the Latin-1 character U+00C1-U+00DA or
// U+00E1-U+00FA, and an 8-bit one as that byte.
bool MetaLetter(const Encoding& encoding, char32_t character) {
  const TerminalEncoding typed = encoding.encoding;
  return (typed == TerminalEncoding::Utf8 || typed == TerminalEncoding::EightBit) &&
         ((character >= 0xC1 && character <= 0xDA) || (character >= 0xE1 && character <= 0xFA));
}

// A typed character in the terminal's encoding at start, as CP866.
Item ParseCharacter(const Encoding& encoding, const std::string& bytes, size_t start, bool withAlt) {
  const uint8_t first = static_cast<uint8_t>(bytes[start]);
  TerminalKey key{};
  if (first < 0x20 || first == 0x7F) {
    if (!withAlt) return KeyItem(1, CharacterKey(first));
    return AltCharacterKey(first, key) ? KeyItem(1, key) : Skip(1);
  }
  size_t used = 0;
  char32_t character = 0;
  const auto typed =
      DecodeTypedCharacter(encoding, reinterpret_cast<const uint8_t*>(bytes.data()) + start,
                           bytes.size() - start, used, character);
  if (typed == TypedCharacter::Incomplete) return Incomplete();
  if (typed == TypedCharacter::Invalid) return Skip(used);
  if (!withAlt && MetaLetter(encoding, character))
    return AltCharacterKey(static_cast<uint8_t>(character - 0x80), key) ? KeyItem(used, key)
                                                                       : Skip(used);
  uint8_t cp866 = 0;
  if (!Cp866OfCharacter(character, cp866)) return Skip(used);
  if (!withAlt) return KeyItem(used, CharacterKey(cp866));
  return AltCharacterKey(cp866, key) ? KeyItem(used, key) : Skip(used);
}

// One key (or swallowed bytes) at start; boundary is where this read began.
Item ParseItem(const KeyDecoder& decoder, const Encoding& encoding, const std::string& bytes, size_t start,
               size_t boundary) {
  const bool answers = decoder.answersExpected;
  if (bytes[start] != Escape) return ParseCharacter(encoding, bytes, start, false);
  if (start + 1 == bytes.size()) return Incomplete();
  if (StartsString(bytes, start)) return ParseString(answers, bytes, start);
  const char next = bytes[start + 1];
  const bool sequence = next == '[' || next == 'O';
  // ESC at the end of an earlier read: the Esc key, unless the terminal's
  // write of a sequence was split.
  if (start + 1 == boundary && !sequence) return KeyItem(1, CharacterKey(KeyEsc));
  if (sequence) return ParseSequence(answers, bytes, start, 0);
  Item item;
  if (next == Escape) {
    // rxvt sends Alt with a cursor or function key as ESC and the sequence;
    // any other ESC ESC is Esc twice.
    const bool altSequence =
        start + 2 < bytes.size() && (bytes[start + 2] == '[' || bytes[start + 2] == 'O');
    if (!altSequence) return KeyItem(1, CharacterKey(KeyEsc));
    item = ParseSequence(answers, bytes, start + 1, AltModifier);
  } else {
    item = ParseCharacter(encoding, bytes, start + 1, true);
  }
  if (item.parse != Parse::Incomplete) item.length += 1;
  return item;
}

// The paste's typed bytes as CP866, up to an incomplete character at their
// end: CR, LF and Tab become blanks; other controls, ESC among them, and
// characters CP866 lacks are dropped.
void DecodePasted(PasteUnderWay& paste, const Encoding& encoding) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(paste.typed.data());
  size_t at = 0;
  while (at < paste.typed.size()) {
    size_t used = 0;
    char32_t character = 0;
    const auto result = DecodeTypedCharacter(encoding, bytes + at, paste.typed.size() - at, used, character);
    if (result == TypedCharacter::Incomplete) break;
    at += used;
    uint8_t cp866 = 0;
    if (result == TypedCharacter::Invalid) continue;
    if (character == '\r' || character == '\n' || character == '\t')
      paste.text += ' ';
    else if (Cp866OfCharacter(character, cp866))
      paste.text += static_cast<char>(cp866);
  }
  paste.typed.erase(0, at);
}

void PushKey(KeyDecoder& decoder, const TerminalKey& key, const InputArrival& arrival) {
  decoder.decoded.push_back(DecodedInput{false, key, {}, arrival});
  if (Tracing()) TraceKey(key.key, key.shiftState);
}

// An answer as the trace names it.
std::string AnswerName(const TerminalReport& report) {
  switch (report.kind) {
    case TerminalReport::ModeState: {
      constexpr const char* States[] = {"unknown", "set", "reset", "set for good", "reset for good"};
      const std::string state = report.state >= 0 && report.state <= 4
                                    ? States[report.state]
                                    : "state " + std::to_string(report.state);
      return "answer mode " + std::to_string(report.mode) + " " + state;
    }
    case TerminalReport::CursorShape:
      return report.shapeKnown ? "answer cursor shape " + report.shape : "answer cursor shape untold";
    case TerminalReport::CursorPosition:
      return "answer cursor column " + std::to_string(report.column);
    case TerminalReport::DeviceAttributes:
      return "answer device attributes";
  }
  return "answer";
}

void TraceUnknown(const std::string& bytes, size_t start, size_t length) {
  if (Tracing()) TraceBytes("unknown", reinterpret_cast<const uint8_t*>(bytes.data()) + start, length);
}

// The paste came in the read of the marker's first byte, its last byte now.
void StartPaste(KeyDecoder& decoder, const InputArrival& arrival, int64_t nowMs) {
  decoder.pasting = true;
  decoder.paste = {};
  decoder.paste.arrival = arrival;
  decoder.paste.lastByteMs = nowMs;
}

// A character cut off at the length limit, or by a paste's end that never
// came, is dropped.
void EndPaste(KeyDecoder& decoder) {
  decoder.pasting = false;
  PasteUnderWay& paste = decoder.paste;
  if (Tracing()) TraceLine("paste " + std::to_string(paste.text.size()) + " bytes");
  if (!paste.text.empty()) decoder.decoded.push_back(DecodedInput{true, {}, std::move(paste.text), paste.arrival});
  paste = {};
}

void KeepPasted(PasteUnderWay& paste, std::string_view bytes) {
  const size_t taken = std::min(bytes.size(), LongestPaste - paste.kept);
  paste.typed.append(bytes.data(), taken);
  paste.kept += taken;
}

// Takes paste bytes from at on, up to its end marker; returns where the
// paste ended, or the end of bytes.
size_t FeedPaste(KeyDecoder& decoder, const Encoding& encoding, const std::string& bytes, size_t at) {
  PasteUnderWay& paste = decoder.paste;
  for (; at < bytes.size(); ++at) {
    const char byte = bytes[at];
    if (byte == PasteEnd[paste.endMatched]) {
      if (++paste.endMatched < PasteEnd.size()) continue;
      DecodePasted(paste, encoding);
      EndPaste(decoder);
      return at + 1;
    }
    // What looked like the start of the end marker was pasted text.
    KeepPasted(paste, PasteEnd.substr(0, paste.endMatched));
    paste.endMatched = byte == Escape ? 1 : 0;
    if (paste.endMatched == 0) KeepPasted(paste, std::string_view(&byte, 1));
  }
  DecodePasted(paste, encoding);
  return at;
}

// Held bytes that waited long enough: a lone ESC is Esc, ESC [ and ESC O
// are Alt+[ and Alt+O; anything longer is dropped.
void ResolveHeldEscape(KeyDecoder& decoder, int64_t nowMs) {
  const std::string& held = decoder.held;
  if (held.empty() || held[0] != Escape || nowMs - decoder.heldArrival.milliseconds < EscapeTimeoutMs)
    return;
  TerminalKey key{};
  if (held.size() == 1)
    PushKey(decoder, CharacterKey(KeyEsc), decoder.heldArrival);
  else if (held.size() == 2 && (held[1] == '[' || held[1] == 'O') &&
           AltCharacterKey(static_cast<uint8_t>(held[1]), key))
    PushKey(decoder, key, decoder.heldArrival);
  else
    TraceUnknown(held, 0, held.size());
  decoder.held.clear();
}

// A paste whose end never came ends once none of its bytes came for the
// timeout: an idle time, not a total one, since a long paste over a slow
// link takes many seconds. Only a look that found no new bytes ends it.
void ResolveTimedOut(KeyDecoder& decoder, int64_t nowMs) {
  if (decoder.pasting && nowMs - decoder.paste.lastByteMs >= PasteTimeoutMs) EndPaste(decoder);
  ResolveHeldEscape(decoder, nowMs);
}

int MillisecondsLeft(int64_t deadlineMs, int64_t nowMs) {
  const int64_t left = deadlineMs - nowMs;
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

void FeedKeyBytes(KeyDecoder& decoder, const Encoding& encoding, const uint8_t* bytes, size_t count,
                  int64_t nowMs) {
  // The bytes of a paste under way continue it, however long they took:
  // they may have waited unread while the program was busy.
  ResolveHeldEscape(decoder, nowMs);
  const InputArrival arrival{++decoder.reads, nowMs};
  const size_t boundary = decoder.held.size();
  std::string buffer = decoder.held;
  buffer.append(reinterpret_cast<const char*>(bytes), count);
  size_t at = 0;
  while (at < buffer.size()) {
    if (decoder.pasting) {
      decoder.paste.lastByteMs = nowMs;
      at = FeedPaste(decoder, encoding, buffer, at);
      continue;
    }
    const Item item = ParseItem(decoder, encoding, buffer, at, boundary);
    if (item.parse == Parse::Incomplete) break;
    // Only the first item can start in the held bytes, which are one
    // incomplete item.
    const InputArrival& itemArrival = at < boundary ? decoder.heldArrival : arrival;
    if (item.parse == Parse::Key) PushKey(decoder, item.key, itemArrival);
    if (item.parse == Parse::Skip) TraceUnknown(buffer, at, item.length);
    if (item.parse == Parse::Report) {
      if (Tracing()) TraceLine(AnswerName(item.report));
      decoder.reports.push_back(item.report);
      if (item.report.kind == TerminalReport::DeviceAttributes) decoder.answersExpected = false;
    }
    if (item.parse == Parse::PasteStart) StartPaste(decoder, itemArrival, nowMs);
    at += item.length;
  }
  // Held bytes from an earlier read keep the read they came in.
  if (at >= boundary) decoder.heldArrival = arrival;
  decoder.held = buffer.substr(at);
}

bool DecodedPasteWaiting(KeyDecoder& decoder, int64_t nowMs) {
  ResolveTimedOut(decoder, nowMs);
  for (const DecodedInput& item : decoder.decoded)
    if (item.paste) return true;
  return false;
}

bool DecodedKeyReadAfter(KeyDecoder& decoder, uint64_t read, int64_t nowMs) {
  ResolveTimedOut(decoder, nowMs);
  for (const DecodedInput& item : decoder.decoded)
    if (!item.paste && item.arrival.read > read) return true;
  return false;
}

bool PeekDecodedKey(KeyDecoder& decoder, TerminalKey& key, int64_t nowMs) {
  ResolveTimedOut(decoder, nowMs);
  if (decoder.decoded.empty() || decoder.decoded.front().paste) return false;
  key = decoder.decoded.front().key;
  return true;
}

bool TakeDecodedKey(KeyDecoder& decoder, TerminalKey& key, InputArrival& arrival, int64_t nowMs) {
  if (!PeekDecodedKey(decoder, key, nowMs)) return false;
  arrival = decoder.decoded.front().arrival;
  decoder.decoded.pop_front();
  return true;
}

bool TakeDecodedPaste(KeyDecoder& decoder, std::string& text, InputArrival& arrival, int64_t nowMs) {
  ResolveTimedOut(decoder, nowMs);
  if (decoder.decoded.empty() || !decoder.decoded.front().paste) return false;
  text = std::move(decoder.decoded.front().text);
  arrival = decoder.decoded.front().arrival;
  decoder.decoded.pop_front();
  return true;
}

bool TakeTerminalReport(KeyDecoder& decoder, TerminalReport& report) {
  if (decoder.reports.empty()) return false;
  report = std::move(decoder.reports.front());
  decoder.reports.pop_front();
  return true;
}

int KeyDecoderTimeout(const KeyDecoder& decoder, int64_t nowMs) {
  if (decoder.pasting) return MillisecondsLeft(decoder.paste.lastByteMs + PasteTimeoutMs, nowMs);
  if (decoder.held.empty() || decoder.held[0] != Escape) return -1;
  return MillisecondsLeft(decoder.heldArrival.milliseconds + EscapeTimeoutMs, nowMs);
}
