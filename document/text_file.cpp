// Reading text files: whole into memory, or only their start, then line by
// line by the rules that every text file of the program follows.
#include <algorithm>
#include <cstring>

#include "document/document.h"
#include "screen/screen.h"

namespace {

constexpr char CarriageReturn = '\x0D';
constexpr char LineFeed = '\x0A';
constexpr char ControlZ = '\x1A';

// Reads to the end, but never more than limit + 1 bytes: one more than the
// limit shows that the file is longer (it may also have grown since it was
// opened). The buffer is sized for the file as it stood (a limit far above
// any document costs nothing then) and grows only if the file did. It is
// not cleared first: the pages that no byte is read into are never touched.
bool ReadUpTo(int descriptor, std::size_t limit, std::size_t size, TextFile& file) {
  const std::size_t most = limit + 1;
  std::size_t room = size < limit ? size + 1 : most;
  file.storage.reset(new char[room]);
  std::size_t count = 0;
  for (;;) {
    std::size_t got = 0;
    if (!ReadAll(descriptor, file.storage.get() + count, room - count, got)) return false;
    count += got;
    if (count < room || room == most) break;
    const std::size_t larger = room < most / 2 ? 2 * room : most;
    std::unique_ptr<char[]> grown(new char[larger]);
    std::copy_n(file.storage.get(), count, grown.get());
    file.storage = std::move(grown);
    room = larger;
  }
  file.bytes = std::string_view(file.storage.get(), count);
  return true;
}

// At most limit + 1 bytes of the ordinary file at path; false when it cannot
// be opened or read, or is no ordinary file.
bool ReadFileStart(const std::string& path, std::size_t limit, TextFile& file) {
  return ReadOrdinaryFile(path, limit, file) == FileRead::Read;
}

// Where `wanted` is first found in bytes from..end, or end.
std::size_t Find(std::string_view bytes, char wanted, std::size_t from, std::size_t end) {
  // No bytes may be no storage either, which memchr must not be given.
  if (from >= end) return end;
  const void* found = std::memchr(bytes.data() + from, wanted, end - from);
  return found == nullptr ? end : static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
}

}  // namespace

FileRead ReadOrdinaryFile(const std::string& path, std::size_t limit, TextFile& file) {
  file.bytes = {};
  int descriptor = -1;
  std::size_t size = 0;
  FileRead result = OpenOrdinaryFile(path, descriptor, size);
  if (result != FileRead::Read) return result;
  if (!ReadUpTo(descriptor, limit, size, file)) result = FileRead::CannotRead;
  CloseOrdinaryFile(descriptor);
  if (result != FileRead::Read) file.bytes = {};
  return result;
}

void StartReading(TextFile& file, bool cut) {
  const std::size_t end = Find(file.bytes, ControlZ, 0, file.bytes.size());
  // What a Ctrl-Z ends is the whole file, however much lay behind it.
  file.cut = cut && end == file.bytes.size();
  file.bytes = file.bytes.substr(0, end);
  file.position = 0;
  file.stop = Find(file.bytes, '\0', 0, end);
}

bool OpenTextFile(const std::string& path, std::size_t maxSize, TextFile& file) {
  const bool loaded = ReadFileStart(path, maxSize, file) && file.bytes.size() <= maxSize;
  if (!loaded) file.bytes = {};
  StartReading(file, false);
  return loaded;
}

bool OpenTextFileStart(const std::string& path, std::size_t limit, TextFile& file) {
  const bool loaded = ReadFileStart(path, limit, file);
  const bool cut = file.bytes.size() > limit;
  if (cut) file.bytes = file.bytes.substr(0, limit);
  StartReading(file, cut);
  return loaded;
}

// A CR ends the line unless it directly follows an LF that stayed in the
// line; an LF directly after a line-ending CR belongs to that line end.
// The bytes are searched for the ones that need a look (CR, and the NUL at
// `stop`), not looked at one by one. Each byte is searched once for NUL and
// once for CR. A line without NUL is the file's own bytes; only one with
// NUL is copied, without them.
bool ReadAnyLine(TextFile& file, std::string_view& line) {
  const std::string_view bytes = file.bytes;
  const std::size_t lineStart = file.position;
  std::size_t runStart = lineStart;
  std::size_t position = lineStart;
  bool dropped = false;
  const auto finish = [&](std::size_t lineEnd) {
    if (!dropped) {
      line = bytes.substr(lineStart, lineEnd - lineStart);
      return;
    }
    file.joined.append(bytes, runStart, lineEnd - runStart);
    line = file.joined;
  };
  for (;;) {
    if (file.stop < position) file.stop = Find(bytes, '\0', position, bytes.size());
    position = Find(bytes, CarriageReturn, position, file.stop);
    if (position == bytes.size()) {
      finish(position);
      file.position = position;
      // The rest of a cut line lies beyond what was read: no line at all.
      return !file.cut;
    }
    if (bytes[position] == CarriageReturn && (position == lineStart || bytes[position - 1] != LineFeed)) {
      finish(position);
      ++position;
      if (position < bytes.size() && bytes[position] == LineFeed) ++position;
      file.position = position;
      return true;
    }
    if (bytes[position] == '\0') {
      if (!dropped) file.joined.clear();
      dropped = true;
      file.joined.append(bytes, runStart, position - runStart);
      runStart = position + 1;
    }
    ++position;
  }
}
