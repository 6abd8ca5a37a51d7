// The key decoder (key_decoder.cpp), which turns terminal bytes into PC
// keys, pastes and the terminal's reports, and its key table
// (key_table.cpp), which names the PC key of each input sequence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "screen/device.h"
#include "screen/screen.h"
#include "screen/terminal/encoding.h"

// A key as the PC keyboard delivers it, with the Shift-state bits.
struct TerminalKey {
  PcKey key;
  uint8_t shiftState;
};

// ---- The key table ----------------------------------------------------------

// Modifier bits as xterm counts them (its parameter minus 1).
constexpr unsigned ShiftModifier = 1;
constexpr unsigned AltModifier = 2;
constexpr unsigned ControlModifier = 4;

// The key that an input sequence (ESC [ ..., ESC O ...) names, given in its
// plain form (modifier parameters removed) with the modifiers it carried.
bool SequenceKey(const std::string& plainSequence, unsigned modifiers, TerminalKey& key);
// Alt held with a typed character (CP866): the PC's Alt scan code of its key.
bool AltCharacterKey(uint8_t character, TerminalKey& key);
// Ctrl held with a typed character (CP866): a letter, Latin or on a Latin
// letter's key of the Russian layout, gives its control character.
bool ControlCharacterKey(uint8_t character, TerminalKey& key);
// A typed character or control byte (CP866) as a key.
TerminalKey CharacterKey(uint8_t character);

// ---- The decoder ------------------------------------------------------------

// A lone Esc becomes the Esc key after this long with nothing after it.
constexpr int EscapeTimeoutMs = 100;

// A paste (between ESC [ 200 ~ and ESC [ 201 ~) whose end never comes ends
// once none of its bytes came for this long; what comes after this many
// bytes is dropped.
constexpr int PasteTimeoutMs = 1000;
constexpr size_t LongestPaste = 4096;

// What a terminal tells of itself in answer to a query.
struct TerminalReport {
  enum Kind { ModeState, CursorShape, CursorPosition, DeviceAttributes } kind;
  int mode;           // ModeState (DECRPM): the DEC private mode
  int state;          // and its state: 0 unknown, 1 set, 2 reset, 3 and 4 for good
  bool shapeKnown;    // CursorShape (DECRQSS): false when it could not tell
  std::string shape;  // the parameter of ESC [ Ps SP q
  int column;         // CursorPosition (CPR) on the first row: the column
};

// A whole key or a whole paste (in CP866), with the read its first byte
// came in.
struct DecodedInput {
  bool paste;
  TerminalKey key;
  std::string text;
  InputArrival arrival;
};

// A paste under way, from the read its start marker came in.
struct PasteUnderWay {
  InputArrival arrival{};
  int64_t lastByteMs = 0;
  // What came of it so far: as typed, at most one incomplete character
  // still to be decoded, and in CP866; `kept` counts the typed bytes taken,
  // up to LongestPaste.
  std::string typed;
  std::string text;
  size_t kept = 0;
  size_t endMatched = 0;  // how much of the end marker the last bytes were
};

// Fed the bytes of each read with the time of the read in milliseconds (any
// steady clock), the decoder gives whole keys and whole pastes, in the
// order they came and each with its read (the reads counted from the
// start), and the terminal's reports. An incomplete trailing sequence is
// kept for the next read; unknown sequences and strings are swallowed whole.
struct KeyDecoder {
  uint64_t reads = 0;
  std::string held;  // the start of an item, from the reads so far
  InputArrival heldArrival{};  // of the read of the first byte held
  std::deque<DecodedInput> decoded;
  std::deque<TerminalReport> reports;
  // The start's queries went out: their answers are reports until the
  // device attributes' answer, which every terminal sends after the others.
  // Reports come only then, since anything typed could look like one: after
  // it answers are dropped as unknown sequences are, and ESC [ 1 ; N R, a
  // cursor position inside the fence, is xterm's F3 with modifiers again.
  bool answersExpected = false;
  bool pasting = false;
  PasteUnderWay paste;
};

void FeedKeyBytes(KeyDecoder& decoder, const Encoding& encoding, const uint8_t* bytes, size_t count,
                  int64_t nowMs);
// The next key, or the next paste, when it comes before anything else.
bool TakeDecodedKey(KeyDecoder& decoder, TerminalKey& key, InputArrival& arrival, int64_t nowMs);
bool TakeDecodedPaste(KeyDecoder& decoder, std::string& text, InputArrival& arrival, int64_t nowMs);
// The next key, when it comes before anything else, without taking it.
bool PeekDecodedKey(KeyDecoder& decoder, TerminalKey& key, int64_t nowMs);
// A paste waits somewhere among what came.
bool DecodedPasteWaiting(KeyDecoder& decoder, int64_t nowMs);
// A key that came in a read after the given one is waiting.
bool DecodedKeyReadAfter(KeyDecoder& decoder, uint64_t read, int64_t nowMs);
bool TakeTerminalReport(KeyDecoder& decoder, TerminalReport& report);
// Milliseconds until the bytes held become a key by timing out, or a paste
// under way ends by timing out; -1 when no time matters.
int KeyDecoderTimeout(const KeyDecoder& decoder, int64_t nowMs);
