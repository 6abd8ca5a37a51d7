// The document file read a second time for the check, line by line with
// the viewer's reader, so that every line is known whole and by the number
// the viewer gives it.
#include "app/document_check.h"

bool ReadDocumentFile(const std::string& path, DocumentFile& file) {
  TextFile text;
  if (!OpenTextFile(path, MaxDocumentBytes, text)) return false;
  file.lines.clear();
  std::string line;
  while (!AtEndOfFile(text) && ReadTextLine(text, line)) file.lines.push_back(line);
  file.end = text.position;
  file.bytes = std::move(text.bytes);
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
  TextFile text;
  text.bytes = file.bytes.substr(0, offset) + "x";
  int lines = 0;
  std::string line;
  while (!AtEndOfFile(text) && ReadTextLine(text, line)) ++lines;
  return lines;
}
