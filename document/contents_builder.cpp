// The contents list, derived from the numbered headings of the document.
#include <cmath>
#include <utility>
#include <vector>

#include "document/document.h"
#include "screen/screen.h"

namespace {

// Fragments of ordinary text that begin with a number: clock times, dates,
// list items, amounts. Each token ends with FFh.
const std::string ExclusionList =
    "1:\xFF" "11,\xFF" "5,\xFF" "9,\xFF" "6 and 7\xFF" "9 \xA8\xFF" "1)\xFF" "2)\xFF" "3)\xFF" "4)\xFF" "5)\xFF"
    "6)\xFF" "7)\xFF" "8)\xFF" "03.00\xFF" "23.00\xFF" "100 \xFF" "50%\xFF" "05:30\xFF" "31/12\xFF"
    "13 \xE1\xA5\xAD\xFF";

// Fewer than four characters leave no fourth one to drop.
constexpr std::size_t ShortestHeading = 4;

// The number's first three characters, ". ", then the title: the fourth
// character is always dropped, whatever it is.
std::string Reformat(const std::string& heading) {
  return heading.substr(0, 3) + ". " + TrimLeadingBlanks(heading.substr(4));
}

void AppendEntry(const std::string& row, int16_t lineNo) {
  TocLines.push_back(ToRecord(row));
  TocLineNo.push_back(lineNo);
}

// Most lines begin with a letter: NumericValue would find no number in them
// (its value 0, no error), so they are no heading. Telling them apart by
// their first character, the one NumericValue starts from, saves the load
// the full reading of every line.
bool MayStartNumber(const std::string& text) {
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == '&';
  }
  return false;
}

// The tokens of the list, in its order, split once.
const std::vector<std::string>& ExclusionTokens() {
  static const std::vector<std::string> tokens = [] {
    std::vector<std::string> split;
    std::string token;
    for (const char byte : ExclusionList) {
      if (byte != '\xFF') {
        token.push_back(byte);
        continue;
      }
      split.push_back(token);
      token.clear();
    }
    return split;
  }();
  return tokens;
}

// Without floor(), which would bring the maths library into the program:
// from 2^52 on every double is whole, and below it the cast is exact.
bool IsWhole(double value) {
  constexpr double AllWhole = 4503599627370496.0;
  return std::fabs(value) >= AllWhole || value == static_cast<double>(static_cast<int64_t>(value));
}

}  // namespace

std::string HeadingLine(int16_t entry) {
  return RecordText(DocLines[static_cast<std::size_t>(TocLineNo[static_cast<std::size_t>(entry)])]);
}

const std::string* ExclusionTokenIn(const std::string& text) {
  for (const std::string& token : ExclusionTokens())
    if (text.find(token) != std::string::npos) return &token;
  return nullptr;
}

bool IsPlainHeading(const std::string& text) { return ExclusionTokenIn(text) == nullptr; }

HeadingKind TestHeading(const std::string& lineText, std::string& heading) {
  heading.clear();
  if (!MayStartNumber(lineText)) return HeadingKind::NotNumbered;
  heading = TrimBlanks(lineText);
  double value = 0;
  if (!NumericValue(heading, value)) return HeadingKind::BadNumber;
  if (value <= 0) return HeadingKind::NotNumbered;
  if (heading.back() == '.') heading.pop_back();
  if (heading.find(' ') == std::string::npos) return HeadingKind::NoBlank;
  if (!IsPlainHeading(heading)) return HeadingKind::Excluded;
  if (heading.size() < ShortestHeading) return HeadingKind::TooShort;
  return HeadingKind::Heading;
}

bool ContentsRow(std::string heading, std::string& row) {
  double value = 0;
  if (!NumericValue(heading, value)) return false;
  const bool topLevel = IsWhole(value);
  if (topLevel) ConvertCase(heading, Capitals);
  heading = Reformat(heading);
  LatinYToCyrillicU(heading);
  row = topLevel ? heading : "   " + heading;
  return true;
}

bool ScanHeading(const std::string& lineText, int16_t lineNo) {
  std::string heading;
  switch (TestHeading(lineText, heading)) {
    case HeadingKind::Heading:
      break;
    case HeadingKind::BadNumber:
    case HeadingKind::TooShort:
      return false;
    default:
      return true;
  }
  std::string row;
  if (!ContentsRow(std::move(heading), row)) return false;
  AppendEntry(row, lineNo);
  return true;
}
