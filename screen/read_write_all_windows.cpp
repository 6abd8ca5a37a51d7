// The read and write loops on Windows, on C runtime descriptors; they must be
// open in binary mode (_O_BINARY), as the text mode drops the carriage
// returns and ends a file at its first Ctrl-Z. The runtime moves at most
// INT_MAX bytes a call.
#include <io.h>

#include <algorithm>
#include <climits>

#include "screen/screen.h"

namespace {

constexpr std::size_t LargestCall = INT_MAX;

}  // namespace

bool ReadAll(int descriptor, void* bytes, std::size_t room, std::size_t& count) {
  char* next = static_cast<char*>(bytes);
  count = 0;
  while (count < room) {
    const auto asked = static_cast<unsigned int>(std::min(room - count, LargestCall));
    const int got = _read(descriptor, next + count, asked);
    if (got < 0) return false;
    if (got == 0) break;
    count += static_cast<std::size_t>(got);
  }
  return true;
}

bool WriteAll(int descriptor, const void* bytes, std::size_t count) {
  const char* next = static_cast<const char*>(bytes);
  std::size_t done = 0;
  while (done < count) {
    const auto asked = static_cast<unsigned int>(std::min(count - done, LargestCall));
    const int written = _write(descriptor, next + done, asked);
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}
