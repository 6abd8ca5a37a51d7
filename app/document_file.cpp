// The document file read a second time for the check, line by line with
// the viewer's reader, so that every line is known whole and by the number
// the viewer gives it.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "app/document_check.h"
#include "screen/screen.h"

namespace {

// The lines of text, as the viewer's reader finds them.
std::vector<std::string> LinesOf(const std::string& bytes) {
  TextFile text;
  text.bytes = bytes;
  StartReading(text, false);
  std::vector<std::string> lines;
  std::string_view line;
  while (!AtEndOfFile(text) && ReadTextLine(text, line)) lines.emplace_back(line);
  return lines;
}

}  // namespace

// The bytes themselves, for what the reader leaves out: the text after a
// Ctrl-Z. Read with the C library: iostreams would bring the whole locale
// machinery into the program, which the viewer maps at every start.
bool ReadDocumentFile(const std::string& path, DocumentFile& file) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  file.bytes.assign(MaxDocumentBytes + 1, '\0');
  std::size_t count = 0;
  const bool readWhole = ReadAll(descriptor, file.bytes.data(), file.bytes.size(), count);
  file.bytes.resize(count);
  close(descriptor);
  if (!readWhole || file.bytes.size() > MaxDocumentBytes) return false;
  file.end = std::min(file.bytes.find('\x1A'), file.bytes.size());
  file.lines = LinesOf(file.bytes);
  return true;
}

const std::string& FileLine(const DocumentFile& file, int lineNo) {
  static const std::string none;
  if (lineNo < 1 || static_cast<std::size_t>(lineNo) > file.lines.size()) return none;
  return file.lines[static_cast<std::size_t>(lineNo) - 1];
}

int FileLineOf(int storedLine) { return storedLine <= TitleLines ? storedLine : storedLine + SkippedLines; }

// The lines of the bytes before offset with an ordinary byte in its place:
// the last of them holds it, whether a line end or a Ctrl-Z stands there.
int LineAtOffset(const DocumentFile& file, std::size_t offset) {
  return static_cast<int>(LinesOf(file.bytes.substr(0, offset) + "x").size());
}
