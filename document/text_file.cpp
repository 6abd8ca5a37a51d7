// Reading text files: whole into memory, then line by line by the rules that
// every text file of the program follows.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "document/document.h"

namespace {

constexpr char CarriageReturn = '\x0D';
constexpr char LineFeed = '\x0A';
constexpr char ControlZ = '\x1A';

// Reads to the end, and fails as soon as there is more than maxSize: the
// file may have grown since its size was taken. Reads straight into the
// string, sized for one byte more than expected so that growth shows.
bool ReadAll(int descriptor, std::size_t expected, std::size_t maxSize, std::string& bytes) {
  std::size_t count = 0;
  bytes.resize(expected + 1);
  for (;;) {
    if (count == bytes.size()) bytes.resize(2 * bytes.size());
    const ssize_t got = read(descriptor, &bytes[count], bytes.size() - count);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    count += static_cast<std::size_t>(got);
    if (count > maxSize) return false;
  }
  bytes.resize(count);
  return true;
}

// Where `wanted` is first found in bytes from..end, or end.
std::size_t Find(const std::string& bytes, char wanted, std::size_t from, std::size_t end) {
  const void* found = std::memchr(bytes.data() + from, wanted, end - from);
  return found == nullptr ? end : static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
}

std::size_t NextStop(const std::string& bytes, std::size_t from) {
  return Find(bytes, '\0', from, Find(bytes, ControlZ, from, bytes.size()));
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
  const bool loaded =
      fits && ReadAll(descriptor, static_cast<std::size_t>(status.st_size), maxSize, file.bytes);
  close(descriptor);
  if (!loaded) file.bytes.clear();
  file.stop = NextStop(file.bytes, 0);
  return loaded;
}

bool AtEndOfFile(const TextFile& file) {
  return file.position >= file.bytes.size() || file.bytes[file.position] == ControlZ;
}

// A CR ends the line unless it directly follows an LF that stayed in the
// line; an LF directly after a line-ending CR belongs to that line end.
// The line is copied in runs between the bytes that need a look (CR, and
// the NUL or Ctrl-Z at `stop`), not byte by byte: the load reads every line
// of the document this way.
bool ReadTextLine(TextFile& file, std::string& line) {
  if (AtEndOfFile(file)) return false;
  line.clear();
  const std::string& bytes = file.bytes;
  const std::size_t lineStart = file.position;
  std::size_t runStart = lineStart;
  std::size_t position = lineStart;
  bool ended = false;
  while (!ended) {
    if (file.stop < position) file.stop = NextStop(bytes, position);
    position = Find(bytes, CarriageReturn, position, file.stop);
    line.append(bytes, runStart, position - runStart);
    if (position >= bytes.size() || bytes[position] == ControlZ) break;
    const char byte = bytes[position];
    ++position;
    runStart = position;
    if (byte == CarriageReturn && (position - 1 == lineStart || bytes[position - 2] != LineFeed)) {
      if (position < bytes.size() && bytes[position] == LineFeed) ++position;
      ended = true;
    } else if (byte != '\0') {
      line.push_back(byte);
    }
  }
  file.position = position;
  return true;
}
