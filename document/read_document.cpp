// Reading the document into the line store, with the contents built line
// by line as it goes. A load either fills the whole store or leaves it as
// at start-up.
#include <exception>

#include "document/document.h"

namespace {

constexpr std::size_t MaxDocumentBytes = 131072;
constexpr int16_t MaxStoredLines = 2456;
constexpr int TitleLines = 8;
// File lines 9 to 35 are never stored.
constexpr int SkippedLines = 27;
constexpr int16_t HeaderRows = 10;
constexpr int16_t Line819 = 819;
constexpr int16_t Line1638 = 1638;

void EmptyStore(LineList& lines) {
  lines.assign(2, LineRecord{});
  TocLines.assign(2, LineRecord{});
  TocLineNo.assign(2, 0);
  SideBuffer819 = LineRecord{};
  SideBuffer1638 = LineRecord{};
}

// Room for the largest document, so the arrays never move while they grow.
// The header rows are written at the end; until then they are blank, so
// that the first entry lands in row 11.
void StartStore(LineList& lines) {
  EmptyStore(lines);
  lines.resize(1);
  TocLines.assign(HeaderRows + 1, LineRecord{});
  TocLineNo.assign(HeaderRows + 1, 0);
  lines.reserve(MaxStoredLines + 1);
  TocLines.reserve(MaxStoredLines + HeaderRows + 1);
  TocLineNo.reserve(MaxStoredLines + HeaderRows + 1);
}

void StoreLine(LineList& lines, const std::string& line, int16_t lineNo) {
  lines.push_back(ToRecord(line));
  if (lineNo == Line819) SideBuffer819 = lines.back();
  if (lineNo == Line1638) SideBuffer1638 = lines.back();
}

bool SkipDroppedLines(TextFile& file, std::string& line) {
  for (int skipped = 0; skipped < SkippedLines; ++skipped)
    if (!ReadTextLine(file, line)) return false;
  return true;
}

bool ReadLines(TextFile& file, LineList& lines) {
  std::string line;
  int16_t stored = 0;
  bool skipped = false;
  while (!AtEndOfFile(file)) {
    if (!ReadTextLine(file, line)) return false;
    ++stored;
    if (stored > TitleLines && !skipped) {
      if (!SkipDroppedLines(file, line)) return false;
      skipped = true;
    }
    if (stored > MaxStoredLines) return false;
    StoreLine(lines, line, stored);
    if (!ScanHeading(line, stored)) return false;
  }
  return true;
}

// A blank row, the title block, a blank row. Needs at least one entry
// (so that row 10 exists) and the title block with one line after it.
bool WriteHeaderRows(const LineList& lines) {
  if (TocLines.size() <= HeaderRows + 1 || lines.size() <= TitleLines + 1) return false;
  const LineRecord blank = ToRecord("");
  TocLines[1] = blank;
  for (int row = 2; row <= TitleLines + 1; ++row) TocLines[row] = lines[row - 1];
  TocLines[HeaderRows] = blank;
  return true;
}

}  // namespace

bool ReadDocument(const std::string& path, LineList& lines) {
  bool loaded = false;
  try {
    StartStore(lines);
    TextFile file;
    loaded = OpenTextFile(path, MaxDocumentBytes, file) && ReadLines(file, lines) && WriteHeaderRows(lines);
  } catch (const std::exception&) {
    loaded = false;
  }
  if (!loaded) EmptyStore(lines);
  return loaded;
}
