// The write loop of every file the program writes: a write may take only part
// of what it is given, or be interrupted by a signal.
#include <unistd.h>

#include <cerrno>

#include "screen/screen.h"

bool WriteAll(int descriptor, const void* bytes, std::size_t count) {
  const char* next = static_cast<const char*>(bytes);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t written = write(descriptor, next + done, count - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}
