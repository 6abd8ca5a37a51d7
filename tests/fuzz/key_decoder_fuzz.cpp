// The key decoder on arbitrary terminal input in any of the encodings,
// split into reads at chosen points and at chosen times, the keys, pastes
// and reports taken after every read and once more after the timeouts.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "screen/terminal/terminal.h"

namespace {

constexpr size_t LongestRead = 64;

void TakeAllKeys(int64_t nowMs) {
  TerminalKey key{};
  while (TakeDecodedKey(key, nowMs)) {
  }
  std::string paste;
  while (TakeDecodedPaste(paste, nowMs))
    if (paste.empty() || paste.size() > LongestPaste) std::abort();
  TerminalReport report{};
  while (TakeTerminalReport(report)) {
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
                                         TerminalEncoding::Cp866, TerminalEncoding::Ascii}));
  ResetKeyDecoder();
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
