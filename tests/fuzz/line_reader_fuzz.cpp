// The line reader on arbitrary bytes, read as a whole file and as the start
// of a longer one, against the line rules taken one byte at a time. Inputs
// run up to 1 MiB under a short time limit per input (tools/run-fuzzers):
// a reader that searched the rest of the bytes again after every NUL would
// take far longer than that on a long run of them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "document/document.h"

namespace {

// The line rules, byte by byte.
std::vector<std::string> RuleLines(std::string bytes, bool cut) {
  const std::size_t controlZ = bytes.find('\x1A');
  if (controlZ != std::string::npos) {
    bytes.resize(controlZ);
    cut = false;
  }
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t start = i;
    std::string line;
    bool ended = false;
    for (; i < bytes.size() && !ended; ++i) {
      if (bytes[i] == '\r' && (i == start || bytes[i - 1] != '\n')) {
        ended = true;
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      } else if (bytes[i] != '\0') {
        line += bytes[i];
      }
    }
    if (!ended && cut) break;
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> ReaderLines(const std::string& bytes, bool cut) {
  TextFile file;
  file.bytes = bytes;
  StartReading(file, cut);
  std::vector<std::string> lines;
  std::string_view line;
  while (!AtEndOfFile(file) && ReadTextLine(file, line)) lines.emplace_back(line);
  if (!AtEndOfFile(file) || ReadTextLine(file, line)) std::abort();
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const bool cut : {false, true})
    if (ReaderLines(bytes, cut) != RuleLines(bytes, cut)) std::abort();
  return 0;
}
