// Reading text files: whole into memory, or only their start, then line by
// line by the rules that every text file of the program follows.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "document/document.h"

namespace {

constexpr char CarriageReturn = '\x0D';
constexpr char LineFeed = '\x0A';
constexpr char ControlZ = '\x1A';

// Reads to the end, but never more than limit + 1 bytes: one more than the
// limit shows that the file is longer (it may also have grown since its size
// was taken). Reads straight into the string, sized for one byte more than
// expected so that growth shows.
bool ReadUpTo(int descriptor, std::size_t expected, std::size_t limit, std::string& bytes) {
  const std::size_t most = limit + 1;
  std::size_t count = 0;
  bytes.resize(std::min(expected, limit) + 1);
  while (count < most) {
    if (count == bytes.size()) bytes.resize(std::min(2 * bytes.size(), most));
    const ssize_t got = read(descriptor, &bytes[count], bytes.size() - count);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    count += static_cast<std::size_t>(got);
  }
  bytes.resize(count);
  return true;
}

// At most limit + 1 bytes of the ordinary file at path; false when it cannot
// be opened or read, or is no ordinary file.
bool ReadFileStart(const std::string& path, std::size_t limit, std::string& bytes) {
  bytes.clear();
  // Without O_NONBLOCK a FIFO of that name would hold the open forever;
  // only an ordinary file is read.
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) return false;
  struct stat status {};
  const bool loaded = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
                      ReadUpTo(descriptor, static_cast<std::size_t>(status.st_size), limit, bytes);
  close(descriptor);
  if (!loaded) bytes.clear();
  return loaded;
}

// Where `wanted` is first found in bytes from..end, or end.
std::size_t Find(const std::string& bytes, char wanted, std::size_t from, std::size_t end) {
  const void* found = std::memchr(bytes.data() + from, wanted, end - from);
  return found == nullptr ? end : static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
}

}  // namespace

void StartReading(TextFile& file, bool cut) {
  const std::size_t end = Find(file.bytes, ControlZ, 0, file.bytes.size());
  // What a Ctrl-Z ends is the whole file, however much lay behind it.
  file.cut = cut && end == file.bytes.size();
  file.bytes.resize(end);
  file.position = 0;
  file.stop = Find(file.bytes, '\0', 0, end);
}

bool OpenTextFile(const std::string& path, std::size_t maxSize, TextFile& file) {
  const bool loaded = ReadFileStart(path, maxSize, file.bytes) && file.bytes.size() <= maxSize;
  if (!loaded) file.bytes.clear();
  StartReading(file, false);
  return loaded;
}

bool OpenTextFileStart(const std::string& path, std::size_t limit, TextFile& file) {
  const bool loaded = ReadFileStart(path, limit, file.bytes);
  const bool cut = file.bytes.size() > limit;
  if (cut) file.bytes.resize(limit);
  StartReading(file, cut);
  return loaded;
}

bool AtEndOfFile(const TextFile& file) { return file.position >= file.bytes.size(); }

// A CR ends the line unless it directly follows an LF that stayed in the
// line; an LF directly after a line-ending CR belongs to that line end.
// The line is copied in runs between the bytes that need a look (CR, and
// the NUL at `stop`), not byte by byte: the load reads every line of the
// document this way. Each byte is searched once for NUL and once for CR.
bool ReadTextLine(TextFile& file, std::string& line) {
  if (AtEndOfFile(file)) return false;
  line.clear();
  const std::string& bytes = file.bytes;
  const std::size_t lineStart = file.position;
  std::size_t runStart = lineStart;
  std::size_t position = lineStart;
  for (;;) {
    if (file.stop < position) file.stop = Find(bytes, '\0', position, bytes.size());
    position = Find(bytes, CarriageReturn, position, file.stop);
    line.append(bytes, runStart, position - runStart);
    if (position == bytes.size()) {
      file.position = position;
      // The rest of a cut line lies beyond what was read: no line at all.
      return !file.cut;
    }
    const char byte = bytes[position];
    ++position;
    runStart = position;
    if (byte == CarriageReturn && (position - 1 == lineStart || bytes[position - 2] != LineFeed)) {
      if (position < bytes.size() && bytes[position] == LineFeed) ++position;
      file.position = position;
      return true;
    }
    if (byte != '\0') line.push_back(byte);
  }
}
