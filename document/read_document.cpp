// Reading the document into the line store, with the contents built line
// by line as it goes. A load either fills the whole store or leaves it as
// at start-up.
#include <exception>

#include "document/document.h"

namespace {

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

// The record filled where it stands in the store, the line's bytes copied
// once.
void StoreLine(LineList& lines, std::string_view line, int16_t lineNo) {
  LineRecord& record = lines.emplace_back();
  record = BlankRecord;
  line.copy(record.data(), RecordLength);
  if (lineNo == Line819) SideBuffer819 = lines.back();
  if (lineNo == Line1638) SideBuffer1638 = lines.back();
}

bool SkipDroppedLines(TextFile& file, std::string_view& line) {
  for (int skipped = 0; skipped < SkippedLines; ++skipped)
    if (!ReadTextLine(file, line)) return false;
  return true;
}

bool Failed(LoadOutcome& outcome, LoadFailure failure, int16_t lineNo = 0) {
  outcome = LoadOutcome{failure, lineNo};
  return false;
}

bool ReadLines(TextFile& file, LineList& lines, LoadOutcome& outcome) {
  std::string_view line;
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
    StoreLine(lines, line, stored);
    if (!ScanHeading(line, stored)) return Failed(outcome, LoadFailure::BadHeading, stored);
  }
  return true;
}

// A blank row, the title block, a blank row. Needs the title block with one
// line after it, and at least one entry (so that row 10 exists).
bool WriteHeaderRows(const LineList& lines, LoadOutcome& outcome) {
  if (lines.size() <= static_cast<std::size_t>(TitleLines) + 1) return Failed(outcome, LoadFailure::TooFewLines);
  if (TocLines.size() <= HeaderRows + 1) return Failed(outcome, LoadFailure::NoEntry);
  const LineRecord blank = ToRecord("");
  TocLines[1] = blank;
  for (std::size_t row = 2; row <= static_cast<std::size_t>(TitleLines) + 1; ++row) TocLines[row] = lines[row - 1];
  TocLines[HeaderRows] = blank;
  return true;
}

// The load of an opened file, or of bytes given, into a store made ready
// for it; a failed one leaves the store as at start-up.
template <typename Open>
bool Load(LineList& lines, LoadOutcome* outcome, Open open) {
  LoadOutcome result;
  bool loaded = false;
  try {
    StartStore(lines);
    TextFile file;
    if (open(file, result)) loaded = ReadLines(file, lines, result) && WriteHeaderRows(lines, result);
  } catch (const std::exception&) {
    loaded = Failed(result, LoadFailure::OutOfMemory);
  }
  if (!loaded) EmptyStore(lines);
  if (outcome != nullptr) *outcome = result;
  return loaded;
}

bool UseBytes(std::string_view bytes, TextFile& file, LoadOutcome& result) {
  if (bytes.size() > MaxDocumentBytes) return Failed(result, LoadFailure::TooLarge);
  file.bytes = bytes;
  StartReading(file, false);
  return true;
}

}  // namespace

bool ReadDocument(const std::string& path, LineList& lines, LoadOutcome* outcome) {
  return Load(lines, outcome, [&](TextFile& file, LoadOutcome& result) {
    return OpenTextFile(path, MaxDocumentBytes, file) || Failed(result, LoadFailure::Unreadable);
  });
}

bool LoadDocumentText(std::string_view bytes, LineList& lines, LoadOutcome* outcome) {
  return Load(lines, outcome, [&](TextFile& file, LoadOutcome& result) { return UseBytes(bytes, file, result); });
}

bool ReadAnyDocument(const std::string& path, LineList& lines, LoadOutcome* outcome) {
  TextFile source;
  std::string converted;
  return Load(lines, outcome, [&](TextFile& file, LoadOutcome& result) {
    if (ReadOrdinaryFile(path, LongestConvertible, source) != FileRead::Read)
      return Failed(result, LoadFailure::Unreadable);
    if (source.bytes.size() > LongestConvertible) return Failed(result, LoadFailure::TooLarge);
    const TextForm form = FormOfText(source.bytes);
    if (!NeedsConversion(form)) return UseBytes(source.bytes, file, result);
    converted = ConvertToDocument(source.bytes, form.utf8);
    return UseBytes(converted, file, result);
  });
}
