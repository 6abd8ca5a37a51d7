// Copying the lines of one section out of the line store.
#include "document/document.h"
#include "screen/screen.h"

namespace {

const std::string DoubleRule = "\xCD\xCD\xCD";
const std::string SingleRule = "\xC4\xC4\xC4";

// Lines 819 and 1638 are taken from their second copies.
std::string StoredLine(std::size_t lineNo) {
  if (lineNo == 819) return RecordText(SideBuffer819);
  if (lineNo == 1638) return RecordText(SideBuffer1638);
  return RecordText(DocLines[lineNo]);
}

// A rule line under the heading shows as a blank line; any other first
// line is shown in capitals.
std::string FirstLine(std::string text) {
  if (text.find(DoubleRule) != std::string::npos) text = std::string(RecordLength, ' ');
  if (text.find(SingleRule) != std::string::npos) text = std::string(RecordLength, ' ');
  ConvertCase(text, Capitals);
  return text;
}

}  // namespace

// A section runs from the line after its heading to the line before the
// next entry, or to the end of the document after the last entry. An empty
// one holds a single blank line, so that it never shows another section's.
void BuildSection(int16_t index, LineList& lines) {
  const std::size_t entry = static_cast<std::size_t>(index);
  const std::size_t first = static_cast<std::size_t>(TocLineNo[entry]) + 1;
  const std::size_t last = entry + 1 >= TocLineNo.size() ? DocLines.size() - 1
                                                         : static_cast<std::size_t>(TocLineNo[entry + 1]) - 1;
  lines.assign(1, LineRecord{});
  if (first > last) {
    lines.push_back(ToRecord(""));
    return;
  }
  lines.reserve(last - first + 2);
  lines.push_back(ToRecord(FirstLine(StoredLine(first))));
  for (std::size_t lineNo = first + 1; lineNo <= last; ++lineNo) lines.push_back(ToRecord(StoredLine(lineNo)));
}
