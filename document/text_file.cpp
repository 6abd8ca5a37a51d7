// Reading text files: whole into memory, then line by line by the rules that
// every text file of the program follows.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "document/document.h"

namespace {

constexpr char CarriageReturn = '\x0D';
constexpr char LineFeed = '\x0A';
constexpr char ControlZ = '\x1A';

// Reads to the end, and fails as soon as there is more than maxSize: the
// file may have grown since its size was taken.
bool ReadAll(int descriptor, std::size_t maxSize, std::string& bytes) {
  char chunk[65536];
  for (;;) {
    const ssize_t got = read(descriptor, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    const std::size_t count = static_cast<std::size_t>(got);
    if (count > maxSize - bytes.size()) return false;
    bytes.append(chunk, count);
  }
}

}  // namespace

bool OpenTextFile(const std::string& path, std::size_t maxSize, TextFile& file) {
  file.bytes.clear();
  file.position = 0;
  // Without O_NONBLOCK a FIFO of that name would hold the open forever;
  // only an ordinary file is read.
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) return false;
  struct stat status {};
  const bool fits = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
                    static_cast<unsigned long long>(status.st_size) <= maxSize;
  if (fits) file.bytes.reserve(static_cast<std::size_t>(status.st_size));
  const bool loaded = fits && ReadAll(descriptor, maxSize, file.bytes);
  close(descriptor);
  if (!loaded) file.bytes.clear();
  return loaded;
}

bool AtEndOfFile(const TextFile& file) {
  return file.position >= file.bytes.size() || file.bytes[file.position] == ControlZ;
}

// A CR ends the line unless it directly follows an LF that stayed in the
// line; an LF directly after a line-ending CR belongs to that line end.
bool ReadTextLine(TextFile& file, std::string& line) {
  if (AtEndOfFile(file)) return false;
  line.clear();
  const std::string& bytes = file.bytes;
  bool afterLineFeed = false;
  while (file.position < bytes.size()) {
    const char byte = bytes[file.position];
    if (byte == ControlZ) break;
    ++file.position;
    if (byte == CarriageReturn && !afterLineFeed) {
      if (file.position < bytes.size() && bytes[file.position] == LineFeed) ++file.position;
      break;
    }
    afterLineFeed = byte == LineFeed;
    if (byte != '\0') line.push_back(byte);
  }
  return true;
}
