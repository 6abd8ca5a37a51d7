// The warnings of the check: places where the viewer shows a document
// otherwise than its maintainer is likely to expect.
#include <algorithm>

#include "app/app.h"
#include "app/document_check.h"
#include "screen/screen.h"
#include "viewer/viewer.h"

namespace {

constexpr char CarriageReturn = '\x0D';
constexpr char LineFeed = '\x0A';
// The fourth character of a heading, the one its entry drops.
constexpr std::size_t DroppedCharacter = 3;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsLetterOrDigit(char c) { return IsDigit(c) || IsLetter(static_cast<uint8_t>(c)); }

std::size_t DigitsFrom(const std::string& text, std::size_t pos) {
  std::size_t end = pos;
  while (end < text.size() && IsDigit(text[end])) ++end;
  return end - pos;
}

// "9) ...", "10. ...": a whole number, "." or ")", a blank.
bool LooksLikeListItem(const std::string& heading) {
  const std::size_t digits = DigitsFrom(heading, 0);
  return digits > 0 && heading.size() > digits + 1 && (heading[digits] == '.' || heading[digits] == ')') &&
         heading[digits + 1] == ' ';
}

// "12.30 ...": minutes after the point, then a blank. One digit after the
// point is not taken for minutes: every sub-heading such as 1.1 has one.
bool LooksLikeTime(const std::string& heading) {
  const std::size_t digits = DigitsFrom(heading, 0);
  if (digits == 0 || heading.size() < digits + 4 || heading[digits] != '.') return false;
  const std::size_t minutes = digits + 1;
  return DigitsFrom(heading, minutes) == 2 && heading[minutes] <= '5' && heading[minutes + 2] == ' ';
}

// "2003 год", "1999 г.": a year from 1900 to 2099, then the word, in either
// letter case.
bool LooksLikeDate(const std::string& heading) {
  if (DigitsFrom(heading, 0) != 4) return false;
  const int year = std::stoi(heading.substr(0, 4));
  if (year < 1900 || year > 2099) return false;
  std::string rest = TrimLeadingBlanks(heading.substr(4));
  ConvertCase(rest, Capitals);
  return rest.compare(0, 3, "\x83\x8E\x84") == 0 || rest.compare(0, 2, "\x83.") == 0;
}

void Add(std::vector<Warning>& list, int lineNo, const std::string& text) {
  list.push_back(Warning{lineNo, text});
}

bool HoldsText(const LineRecord& record) { return !TrimBlanks(RecordText(record)).empty(); }

// A line that would make a contents entry, were it stored.
bool MakesEntry(const std::string& line) {
  std::string heading, row;
  return TestHeading(line, heading) == HeadingKind::Heading && ContentsRow(heading, row);
}

// The shape of ordinary text, of a closed list, that a heading has; nullptr
// when it has none.
const char* TextShape(const std::string& heading) {
  if (LooksLikeListItem(heading)) return "a list item";
  if (LooksLikeTime(heading)) return "a time";
  if (LooksLikeDate(heading)) return "a date";
  return nullptr;
}

// What the viewer makes of one entry: its row, its title, its section.
void EntryWarnings(int16_t entry, const DocumentFile& file, std::vector<Warning>& list) {
  const std::size_t index = static_cast<std::size_t>(entry);
  const int16_t storedLine = TocLineNo[index];
  const int lineNo = FileLineOf(storedLine);
  const std::string& line = FileLine(file, lineNo);
  const std::string shown = Quoted(ShownRow(TocLines[index]));
  const bool opens = EntryOpens(entry, TocLines[index]);
  std::string heading, row;
  // The file read again may differ from the one loaded, if it changed.
  if (TestHeading(line, heading) != HeadingKind::Heading || !ContentsRow(heading, row)) return;

  if (IsLetterOrDigit(heading[DroppedCharacter]))
    Add(list, lineNo,
        "the entry drops the fourth character " + Quoted(heading.substr(DroppedCharacter, 1)) +
            " of the heading: " + shown);
  if (const char* shape = TextShape(heading))
    Add(list, lineNo, std::string("the line becomes an entry but looks like ") + shape + ": " + shown);
  if (row.size() > RecordLength)
    Add(list, lineNo,
        "the entry is " + std::to_string(row.size()) + " characters long and is cut at 80: " + shown);
  // The title is taken from the stored line, which holds 80 characters.
  if (opens && (TrimBlanks(line).size() > LongestTitle || TrimTrailingBlanks(line).size() > RecordLength))
    Add(list, lineNo, "the heading is longer than the section title shows: " + Quoted(SectionTitle(entry)));

  BuildSection(entry, SectionLines);
  const auto text = std::find_if(SectionLines.begin() + 1, SectionLines.end(), HoldsText);
  if (opens && text == SectionLines.end()) Add(list, lineNo, "the section has no text: " + shown);
  if (!opens && text != SectionLines.end()) {
    const int textLine = FileLineOf(storedLine + static_cast<int>(text - SectionLines.begin()));
    Add(list, lineNo,
        "the entry does not open, so its text from line " + std::to_string(textLine) +
            " cannot be read: " + shown);
  }
}

void LineWarnings(int storedLine, const DocumentFile& file, std::vector<Warning>& list) {
  const int lineNo = FileLineOf(storedLine);
  const std::string& line = FileLine(file, lineNo);
  std::string heading;
  if (TestHeading(line, heading) == HeadingKind::Excluded)
    Add(list, lineNo,
        "no entry only because the line holds " + Quoted(*ExclusionTokenIn(heading)) + ": " +
            Quoted(TrimBlanks(line)));
  if (line.size() > RecordLength)
    Add(list, lineNo, "the line is " + std::to_string(line.size()) + " characters long; the screen shows 80");
}

}  // namespace

std::string ShownRow(const LineRecord& row) {
  std::string text = RecordText(row);
  text.erase(std::remove(text.begin(), text.end(), '\xFF'), text.end());
  return TrimTrailingBlanks(text);
}

std::vector<Warning> FileWarnings(const DocumentFile& file) {
  std::vector<Warning> list;
  const std::string& bytes = file.bytes;
  for (std::size_t i = 0; i < file.end; ++i) {
    const bool loneFeed = bytes[i] == LineFeed && (i == 0 || bytes[i - 1] != CarriageReturn);
    const bool loneReturn = bytes[i] == CarriageReturn && i + 1 < file.end && bytes[i + 1] != LineFeed;
    if (!loneFeed && !loneReturn) continue;
    Add(list, LineAtOffset(file, i),
        std::string(loneFeed ? "a line feed without a carriage return"
                             : "a carriage return without a line feed") +
            ": editors may number the lines otherwise than the viewer");
    break;
  }
  if (file.end < bytes.size() &&
      bytes.find_first_not_of(std::string("\x1A\r\n\t \0", 6), file.end) != std::string::npos)
    Add(list, LineAtOffset(file, file.end), "the text after the Ctrl-Z byte is ignored");
  return list;
}

std::vector<Warning> DocumentWarnings(const DocumentFile& file) {
  std::vector<Warning> list;
  const int lastSkipped = std::min<int>(TitleLines + SkippedLines, static_cast<int>(file.lines.size()));
  for (int lineNo = TitleLines + 1; lineNo <= lastSkipped; ++lineNo)
    if (MakesEntry(FileLine(file, lineNo)))
      Add(list, lineNo,
          "a heading in lines 9 to 35 is never shown: " + Quoted(TrimBlanks(FileLine(file, lineNo))));

  std::vector<bool> isEntry(DocLines.size(), false);
  for (std::size_t entry = FirstContentsEntry; entry < TocLineNo.size(); ++entry) {
    isEntry[static_cast<std::size_t>(TocLineNo[entry])] = true;
    EntryWarnings(static_cast<int16_t>(entry), file, list);
  }
  for (std::size_t storedLine = 1; storedLine < DocLines.size(); ++storedLine)
    if (!isEntry[storedLine]) LineWarnings(static_cast<int>(storedLine), file, list);
  return list;
}
