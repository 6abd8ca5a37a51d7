// The read and write loops of every file the program reads or writes: a
// call may move only part of what it is asked for, or be interrupted by a
// signal.
#include <unistd.h>

#include <cerrno>

#include "screen/screen.h"

bool ReadAll(int descriptor, void* bytes, std::size_t room, std::size_t& count) {
  char* next = static_cast<char*>(bytes);
  count = 0;
  while (count < room) {
    const ssize_t got = read(descriptor, next + count, room - count);
    if (got < 0 && errno == EINTR) continue;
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
    const ssize_t written = write(descriptor, next + done, count - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}
