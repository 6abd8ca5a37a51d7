// The document file read for the check: once, whole, with the viewer's
// reader, so that every line is known whole and by the number the viewer
// gives it, and the loader is given the very bytes the report speaks of.
#include <algorithm>

#include "app/document_check.h"
#include "screen/screen.h"

namespace {

// Far more than a document may have: the check reads the whole of a file
// somewhat too long, to tell by how much, and no more of a huge one.
constexpr std::size_t CheckReadLimit = 64 * MaxDocumentBytes;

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

void Describe(DocumentFile& file) {
  file.end = std::min(file.bytes.find('\x1A'), file.bytes.size());
  file.lines = LinesOf(file.bytes);
  file.form = FormOfText(file.bytes);
}

}  // namespace

FileRead ReadDocumentFile(const std::string& path, DocumentFile& file) {
  TextFile read;
  const FileRead result = ReadOrdinaryFile(path, CheckReadLimit, read);
  if (result != FileRead::Read) return result;
  file.whole = read.bytes.size() <= CheckReadLimit;
  file.bytes.assign(read.bytes.substr(0, CheckReadLimit));
  Describe(file);
  return result;
}

DocumentFile ConvertedFile(const DocumentFile& file) {
  DocumentFile converted;
  converted.whole = file.whole;
  converted.bytes = ConvertToDocument(file.bytes, file.form.utf8);
  Describe(converted);
  return converted;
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
