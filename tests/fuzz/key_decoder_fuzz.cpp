// The key decoder on arbitrary terminal input in any of the encodings,
// split into reads at chosen points and at chosen times, the keys, pastes
// and reports taken after every read and once more after the timeouts;
// with the start's answers expected or not, and never a report outside them.
// Then a paste of arbitrary text spread over more than a second, with reads
// never a second apart: nothing of it may come out as a key, and the key
// after its end comes after it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "screen/terminal/encoding.h"
#include "screen/terminal/key_decoder.h"

namespace {

constexpr size_t LongestRead = 64;
const std::string PasteStart = "\x1B[200~", PasteEnd = "\x1B[201~";

KeyDecoder decoder;
Encoding encoding;
// Reports may come: the start's answers are expected, and the device
// attributes' answer that ends them has not come.
bool answersCount = false;

struct Taken {
  int keys = 0;
  int pastes = 0;
  bool lastWasKeyQ = false;
};

// Keys and pastes in the order they come, reports after them.
Taken TakeAll(int64_t nowMs) {
  Taken taken;
  TerminalKey key{};
  std::string paste;
  InputArrival arrival{};
  uint64_t lastRead = 0;
  for (;;) {
    if (TakeDecodedKey(decoder, key, arrival, nowMs)) {
      ++taken.keys;
      taken.lastWasKeyQ = key.key.character == 'q';
    } else if (TakeDecodedPaste(decoder, paste, arrival, nowMs)) {
      ++taken.pastes;
      taken.lastWasKeyQ = false;
      if (paste.empty() || paste.size() > LongestPaste) std::abort();
    } else {
      break;
    }
    // In the order of the reads, and none from a read still to come.
    if (arrival.read < lastRead || arrival.read > decoder.reads) std::abort();
    lastRead = arrival.read;
  }
  TerminalReport report{};
  while (TakeTerminalReport(decoder, report)) {
    if (!answersCount) std::abort();
    if (report.kind == TerminalReport::DeviceAttributes) answersCount = false;
  }
  // The bytes held wait no longer than the Esc timeout, a paste no longer
  // than its own.
  const int timeout = KeyDecoderTimeout(decoder, nowMs);
  if (timeout < -1 || timeout > PasteTimeoutMs) std::abort();
  return taken;
}

void Feed(const std::string& bytes, int64_t nowMs) {
  FeedKeyBytes(decoder, encoding, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), nowMs);
}

// The text of a paste, without its end marker: the paste ends only where
// the harness puts it.
std::string WithoutPasteEnd(std::string text) {
  for (size_t at = text.find(PasteEnd); at != std::string::npos; at = text.find(PasteEnd))
    text.erase(at, PasteEnd.size());
  return text;
}

void SlowPaste(FuzzedDataProvider& input, int64_t& nowMs) {
  // Whatever the input before left held or under way has timed out.
  nowMs += PasteTimeoutMs;
  TakeAll(nowMs);
  const std::string text = WithoutPasteEnd(input.ConsumeRandomLengthString(2 * LongestPaste));
  const int64_t startMs = nowMs;
  Feed(PasteStart, nowMs);
  size_t at = 0;
  while (at < text.size() || nowMs - startMs <= PasteTimeoutMs) {
    nowMs += input.ConsumeIntegralInRange<int64_t>(0, PasteTimeoutMs - 1);
    // Should the fuzzer's bytes run out, the rest comes in plain letters.
    std::string piece = text.substr(at, input.ConsumeIntegralInRange<size_t>(1, LongestRead));
    at += piece.size();
    if (piece.empty()) piece = "a";
    Feed(piece, nowMs);
    if (TakeAll(nowMs).keys != 0) std::abort();
    if (input.remaining_bytes() == 0 && at >= text.size()) nowMs += PasteTimeoutMs / 2;
  }
  nowMs += input.ConsumeIntegralInRange<int64_t>(0, PasteTimeoutMs - 1);
  Feed(PasteEnd + "q", nowMs);
  const Taken taken = TakeAll(nowMs);
  if (taken.keys != 1 || !taken.lastWasKeyQ || taken.pastes > 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  encoding = {};
  SelectEncoding(encoding, input.PickValueInArray({TerminalEncoding::Utf8, TerminalEncoding::Koi8r,
                                         TerminalEncoding::Cp866, TerminalEncoding::Ascii,
                                         TerminalEncoding::EightBit}));
  decoder = {};
  answersCount = input.ConsumeBool();
  decoder.answersExpected = answersCount;
  int64_t nowMs = 0;
  const size_t rawBytes = input.ConsumeIntegralInRange<size_t>(0, size);
  size_t used = 0;
  while (input.remaining_bytes() > 0 && used < rawBytes) {
    nowMs += input.ConsumeIntegralInRange<int64_t>(0, 2 * EscapeTimeoutMs);
    const std::vector<uint8_t> read =
        input.ConsumeBytes<uint8_t>(input.ConsumeIntegralInRange<size_t>(1, LongestRead));
    used += read.size();
    FeedKeyBytes(decoder, encoding, read.data(), read.size(), nowMs);
    TakeAll(nowMs);
  }
  TakeAll(nowMs + PasteTimeoutMs);
  SlowPaste(input, nowMs);
  return 0;
}
