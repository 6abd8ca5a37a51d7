// F5 in a section: appends the section, behind the document's title block and
// between "[...]" markers, to the export file in the program's directory.
// Lines are CP866 as stored, each ended by CR LF. Every failure ends in one
// error box; what was already written stays in the file.
#include "config/config.h"
#include "dialogs/dialogs.h"
#include "export/export.h"
#include "screen/screen.h"

const std::string ExportFileName = "quorval.txt";

namespace {

// Of the document's TitleLines, the first six head every export.
constexpr int ExportedTitleLines = 6;

// The heading in capitals, with Cyrillic Н written as Latin H and Latin Y as
// Cyrillic У.
std::string ConvertedHeading(const std::string& heading) {
  std::string text = heading;
  ConvertCase(text, Capitals);
  text = TrimBlanks(text);
  for (char& c : text)
    if (c == '\x8D') c = 'H';
  LatinYToCyrillicU(text);
  return text;
}

void AddLine(std::string& block, std::string_view text) {
  block += text;
  block += "\r\n";
}

void AddRecord(std::string& block, const LineRecord& record) {
  AddLine(block, TrimTrailingBlanks(RecordText(record)));
}

// The whole block, built before anything is written: appended in one piece,
// another process appending to the file cannot split it.
std::string ExportBlock(const std::string& heading, const LineList& sectionLines) {
  std::string block;
  block.reserve((sectionLines.size() + 16) * (RecordLength + 2));
  AddLine(block, "");
  for (std::size_t k = 1; k <= ExportedTitleLines; ++k) AddRecord(block, DocLines[k]);
  AddLine(block, "");
  AddLine(block, "[...]");
  AddLine(block, "");
  AddLine(block, ConvertedHeading(heading));
  for (std::size_t k = 1; k < sectionLines.size(); ++k) AddRecord(block, sectionLines[k]);
  AddLine(block, "");
  AddLine(block, "[...]");
  AddLine(block, "");
  return block;
}

bool AppendBlock(const std::string& heading, const LineList& sectionLines) {
  if (DocLines.size() <= ExportedTitleLines) return false;
  return AppendToFile(ProgramDir + ExportFileName, ExportBlock(heading, sectionLines));
}

}  // namespace

void ExportSection(const std::string& heading, const LineList& sectionLines) {
  const std::string saved = SavedRect(6, 24, 17, 58);
  ShowWindow("Copy\xFFWriting the file\xFF" + ExportFileName, InfoBox);
  // On the screen before the file is tried, whatever the trying takes.
  ShowScreenNow();
  if (AppendBlock(heading, sectionLines))
    PauseOrKey(1000);
  else
    ShowWindow("Copy\xFF" "Can't writing the file\xFF" + ExportFileName, ErrorBox);
  RestoreRect(6, 24, saved);
}
