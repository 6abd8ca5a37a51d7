// The key decoder on arbitrary terminal input in any of the encodings,
// split into reads at chosen points and at chosen times, the keys, pastes
// and reports taken after every read and once more after the timeouts;
// with the start's answers expected or not, and never a report outside them.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "screen/terminal/terminal.h"

namespace {

constexpr size_t LongestRead = 64;

// Reports may come: the start's answers are expected, and the device
// attributes' answer that ends them has not come.
bool answersCount = false;

void TakeAllKeys(int64_t nowMs) {
  TerminalKey key{};
  while (TakeDecodedKey(key, nowMs)) {
  }
  std::string paste;
  while (TakeDecodedPaste(paste, nowMs))
    if (paste.empty() || paste.size() > LongestPaste) std::abort();
  TerminalReport report{};
  while (TakeTerminalReport(report)) {
    if (!answersCount) std::abort();
    if (report.kind == TerminalReport::DeviceAttributes) answersCount = false;
  }
  // The bytes held wait no longer than the Esc timeout, a paste no longer
  // than its own.
  const int timeout = KeyDecoderTimeout(nowMs);
  if (timeout < -1 || timeout > PasteTimeoutMs) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  SelectEncoding(input.PickValueInArray({TerminalEncoding::Utf8, TerminalEncoding::Koi8r,
                                         TerminalEncoding::Cp866, TerminalEncoding::Ascii,
                                         TerminalEncoding::EightBit}));
  ResetKeyDecoder();
  answersCount = input.ConsumeBool();
  if (answersCount) ExpectTerminalAnswers();
  int64_t nowMs = 0;
  while (input.remaining_bytes() > 0) {
    nowMs += input.ConsumeIntegralInRange<int64_t>(0, 2 * EscapeTimeoutMs);
    const std::vector<uint8_t> read =
        input.ConsumeBytes<uint8_t>(input.ConsumeIntegralInRange<size_t>(1, LongestRead));
    FeedKeyBytes(read.data(), read.size(), nowMs);
    TakeAllKeys(nowMs);
  }
  TakeAllKeys(nowMs + PasteTimeoutMs);
  return 0;
}
