// The contents list, derived from the numbered headings of the document.
#include <array>
#include <cmath>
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

// Most lines begin with a letter: NumericValue would find no number in them
// (its value 0, no error), so they are no heading. Telling them apart by
// their first character, the one NumericValue starts from, saves the load
// the full reading of every line.
enum FirstCharacter : uint8_t { Other, Skipped, Starts };
constexpr std::array<FirstCharacter, 256> FirstCharacters = [] {
  std::array<FirstCharacter, 256> kinds{};
  for (const char c : {' ', '\t', '\n', '\r'}) kinds[static_cast<unsigned char>(c)] = Skipped;
  for (const char c : {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '+', '-', '.', '&'})
    kinds[static_cast<unsigned char>(c)] = Starts;
  return kinds;
}();

bool MayStartNumber(std::string_view text) {
  for (const char c : text) {
    const FirstCharacter kind = FirstCharacters[static_cast<unsigned char>(c)];
    if (kind != Skipped) return kind == Starts;
  }
  return false;
}

std::string_view TrimmedOfBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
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

// The tokens by their first byte, so that a text is gone through once and
// tokens are tried only where their first byte stands.
struct TokensByFirstByte {
  bool starts[256] = {};
  std::vector<std::string_view> tokens[256];
};

const TokensByFirstByte& TokensByFirst() {
  static const TokensByFirstByte grouped = [] {
    TokensByFirstByte made;
    for (const std::string& token : ExclusionTokens()) {
      const auto first = static_cast<unsigned char>(token[0]);
      made.starts[first] = true;
      made.tokens[first].push_back(token);
    }
    return made;
  }();
  return grouped;
}

// Without floor(), which would bring the maths library into the program:
// from 2^52 on every double is whole, and below it the cast is exact.
bool IsWhole(double value) {
  constexpr double AllWhole = 4503599627370496.0;
  return std::fabs(value) >= AllWhole || value == static_cast<double>(static_cast<int64_t>(value));
}

// The heading rules in their order, for a line that may start a number;
// heading and value as the tests leave them: the line trimmed, one final
// "." removed, and its number.
HeadingKind TestNumberedLine(std::string_view lineText, std::string_view& heading, double& value) {
  heading = TrimmedOfBlanks(lineText);
  if (!NumericValue(heading, value)) return HeadingKind::BadNumber;
  if (value <= 0) return HeadingKind::NotNumbered;
  // Not part of the number, unless as a point after its last digit: the
  // value stays the same.
  if (heading.back() == '.') heading.remove_suffix(1);
  if (heading.find(' ') == std::string_view::npos) return HeadingKind::NoBlank;
  if (!IsPlainHeading(heading)) return HeadingKind::Excluded;
  if (heading.size() < ShortestHeading) return HeadingKind::TooShort;
  return HeadingKind::Heading;
}

// The number's first three characters, ". ", then the title: the fourth
// character is always dropped, whatever it is. A top-level heading in
// capitals, a sub-heading behind three blanks; Latin Y as Cyrillic У in
// both. (Both changes go letter by letter and leave blanks as they are: made
// on the row, they are the same as made on the heading first.)
void RowOf(std::string_view heading, bool topLevel, std::string& row) {
  std::string_view title = heading.substr(ShortestHeading);
  const std::size_t blanks = title.find_first_not_of(' ');
  title.remove_prefix(blanks == std::string_view::npos ? title.size() : blanks);
  const std::size_t indent = topLevel ? 0 : 3;
  row.assign(indent + 5 + title.size(), ' ');
  heading.copy(&row[indent], 3);
  row[indent + 3] = '.';
  title.copy(&row[indent + 5], title.size());
  if (topLevel) ConvertCase(row, Capitals);
  LatinYToCyrillicU(row);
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

bool IsPlainHeading(std::string_view text) {
  const TokensByFirstByte& grouped = TokensByFirst();
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto first = static_cast<unsigned char>(text[at]);
    if (!grouped.starts[first]) continue;
    for (const std::string_view token : grouped.tokens[first])
      if (text.compare(at, token.size(), token) == 0) return false;
  }
  return true;
}

HeadingKind TestHeading(const std::string& lineText, std::string& heading) {
  heading.clear();
  if (!MayStartNumber(lineText)) return HeadingKind::NotNumbered;
  std::string_view tested;
  double value = 0;
  const HeadingKind kind = TestNumberedLine(lineText, tested, value);
  heading.assign(tested);
  return kind;
}

bool ContentsRow(std::string heading, std::string& row) {
  double value = 0;
  if (!NumericValue(heading, value)) return false;
  RowOf(heading, IsWhole(value), row);
  return true;
}

namespace {

// Out of line, so that the test of the first character, all that most lines
// need, costs them no more than itself.
[[gnu::noinline]] bool ScanNumberedLine(std::string_view lineText, int16_t lineNo) {
  std::string_view heading;
  double value = 0;
  switch (TestNumberedLine(lineText, heading, value)) {
    case HeadingKind::Heading:
      break;
    case HeadingKind::BadNumber:
    case HeadingKind::TooShort:
      return false;
    default:
      return true;
  }
  // Kept from one heading to the next: a load builds thousands of rows.
  static std::string row;
  RowOf(heading, IsWhole(value), row);
  TocLines.push_back(ToRecord(row));
  TocLineNo.push_back(lineNo);
  return true;
}

}  // namespace

bool ScanHeading(std::string_view lineText, int16_t lineNo) {
  return !MayStartNumber(lineText) || ScanNumberedLine(lineText, lineNo);
}
