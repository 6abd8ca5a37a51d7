// Reading the document into the line store, with the contents built line
// by line as it goes. A load either fills the whole store or leaves it as
// at start-up.
#include <exception>

#include "config/config.h"
#include "document/document.h"

namespace {

constexpr int16_t HeaderRows = 10;
constexpr int16_t Line819 = 819;
constexpr int16_t Line1638 = 1638;

void EmptyStore() {
  DocLines.assign(2, LineRecord{});
  TocLines.assign(2, LineRecord{});
  TocLineNo.assign(2, 0);
  SideBuffer819 = LineRecord{};
  SideBuffer1638 = LineRecord{};
  TocEntryCount = 0;
}

// Room for the largest document, so the arrays never move while they grow.
void StartStore() {
  EmptyStore();
  DocLines.resize(1);
  TocLines.resize(1);
  TocLineNo.resize(1);
  DocLines.reserve(MaxStoredLines + 1);
  TocLines.reserve(MaxStoredLines + HeaderRows + 1);
  TocLineNo.reserve(MaxStoredLines + HeaderRows + 1);
  TocEntryCount = HeaderRows;
}

void StoreLine(const std::string& line, int16_t lineNo) {
  DocLines.push_back(ToRecord(line));
  if (lineNo == Line819) SideBuffer819 = DocLines.back();
  if (lineNo == Line1638) SideBuffer1638 = DocLines.back();
}

bool SkipDroppedLines(TextFile& file, std::string& line) {
  for (int skipped = 0; skipped < SkippedLines; ++skipped)
    if (!ReadTextLine(file, line)) return false;
  return true;
}

bool Failed(LoadOutcome& outcome, LoadFailure failure, int16_t lineNo = 0) {
  outcome = LoadOutcome{failure, lineNo};
  return false;
}

bool ReadLines(TextFile& file, LoadOutcome& outcome) {
  std::string line;
  int16_t stored = 0;
  bool skipped = false;
  while (!AtEndOfFile(file)) {
    if (!ReadTextLine(file, line)) return Failed(outcome, LoadFailure::TooFewLines);
    ++stored;
    if (stored > TitleLines && !skipped) {
      if (!SkipDroppedLines(file, line)) return Failed(outcome, LoadFailure::TooFewLines);
      skipped = true;
    }
    if (stored > MaxStoredLines) return Failed(outcome, LoadFailure::TooManyLines);
    StoreLine(line, stored);
    if (!ScanHeading(line, stored)) return Failed(outcome, LoadFailure::BadHeading, stored);
  }
  return true;
}

// A blank row, the title block, a blank row. Needs the title block with one
// line after it, and at least one entry (so that row 10 exists).
bool WriteHeaderRows(LoadOutcome& outcome) {
  if (DocLines.size() <= TitleLines + 1) return Failed(outcome, LoadFailure::TooFewLines);
  if (TocEntryCount <= HeaderRows) return Failed(outcome, LoadFailure::NoEntry);
  const LineRecord blank = ToRecord("");
  TocLines[1] = blank;
  for (int row = 2; row <= TitleLines + 1; ++row) TocLines[row] = DocLines[row - 1];
  TocLines[HeaderRows] = blank;
  return true;
}

}  // namespace

bool ReadDocument(const std::string& fileName, LoadOutcome* outcome) {
  LoadOutcome result;
  bool loaded = false;
  try {
    StartStore();
    TextFile file;
    if (OpenTextFile(ProgramDir + fileName, MaxDocumentBytes, file))
      loaded = ReadLines(file, result) && WriteHeaderRows(result);
    else
      loaded = Failed(result, LoadFailure::Unreadable);
  } catch (const std::exception&) {
    loaded = Failed(result, LoadFailure::OutOfMemory);
  }
  if (!loaded) EmptyStore();
  if (outcome != nullptr) *outcome = result;
  return loaded;
}
