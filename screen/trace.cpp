// The input trace's lines, written to its file one write each: the file is
// opened for appending, so that lines of two runs never mix within a line.
#include "screen/trace.h"

#include <chrono>
#include <cstdlib>

#include "screen/pc_keyboard.h"

int TraceFile = -1;

namespace {

std::chrono::steady_clock::time_point traceStart;

std::string Stamped(std::string_view text) {
  const auto since = std::chrono::steady_clock::now() - traceStart;
  std::string line = std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
  line += ' ';
  line += text;
  line += '\n';
  return line;
}

// A trace that cannot be written any more ends; the program goes on.
void Write(const std::string& line) {
  if (!WriteAll(TraceFile, line.data(), line.size())) TraceFile = -1;
}

}  // namespace

void StartTrace() {
  std::string path;
  if (!TraceFileNamed(path)) return;
  std::string failure;
  TraceFile = OpenTraceFile(path, failure);
  if (TraceFile < 0) {
    ReportTraceFailure("quorval: QUORVAL_TRACE: " + path + ": " + failure + "\n");
    std::exit(2);
  }
  traceStart = std::chrono::steady_clock::now();
}

void TraceLine(std::string_view text) {
  if (Tracing()) Write(Stamped(text));
}

void TraceBytes(std::string_view what, const uint8_t* bytes, size_t count) {
  if (!Tracing()) return;
  constexpr char Digits[] = "0123456789abcdef";
  std::string text(what);
  for (size_t i = 0; i < count; ++i) {
    text += ' ';
    text += Digits[bytes[i] >> 4];
    text += Digits[bytes[i] & 0x0F];
  }
  Write(Stamped(text));
}

void TraceKey(PcKey key, uint8_t shiftState) {
  if (Tracing()) Write(Stamped("key " + KeyName(key, shiftState)));
}
