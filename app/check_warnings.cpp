// The warnings of the check: places where the viewer shows a document
// otherwise than its maintainer is likely to expect.
#include <algorithm>

#include "app/app.h"
#include "app/document_check.h"
#include "config/config.h"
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

// The number at the start of a heading as its digits and points: "2.10".
std::string NumberPart(const std::string& heading) {
  std::size_t end = 0;
  while (end < heading.size() && (IsDigit(heading[end]) || heading[end] == '.')) ++end;
  return heading.substr(0, end);
}

// "N.M": a whole number, a point, a whole number; false for anything else.
bool SplitNumber(const std::string& number, long& major, long& minor) {
  const std::size_t point = number.find('.');
  if (point == 0 || point == std::string::npos || point + 1 >= number.size() || number.size() > 9 ||
      number.find('.', point + 1) != std::string::npos)
    return false;
  major = std::stol(number.substr(0, point));
  minor = std::stol(number.substr(point + 1));
  return true;
}

// 2.10 after 2.9: the next heading of a numbered run, not a time.
bool InSequence(const std::string& previous, const std::string& number) {
  long major = 0, minor = 0, previousMajor = 0, previousMinor = 0;
  return SplitNumber(previous, previousMajor, previousMinor) && SplitNumber(number, major, minor) &&
         major == previousMajor && minor == previousMinor + 1;
}

// "1.1Назначение": one digit, a point, one digit, then a letter, which the
// entry drops as its fourth character.
bool RunsIntoText(const std::string& heading) {
  return heading.size() > 3 && IsDigit(heading[0]) && heading[1] == '.' && IsDigit(heading[2]) &&
         IsLetter(static_cast<uint8_t>(heading[3]));
}

// What a dropped fourth character asks for instead.
std::string DroppedAdvice(const std::string& heading) {
  if (RunsIntoText(heading)) return "; write " + Quoted(heading.substr(0, 3) + " " + heading.substr(3));
  const std::string number = NumberPart(heading);
  long major = 0, minor = 0;
  if (number.size() > 3 && SplitNumber(number, major, minor))
    return "; " + Quoted(number) + " shows as " + Quoted(number.substr(0, 3) + ".") +
           ": number in three characters and a blank, N.1 to N.9 under each N.0";
  return "; number in three characters and a blank, as \"3.0 Title\" or \"3.1 Title\"";
}

// The line as it should be written where a number N.M runs into the letters
// of its text ("1.1Назначение"), or is followed by a tab in place of the
// blank ("2.1<TAB>ACL", "3<TAB>Title"); empty for any other line. A tab
// before a digit is taken for a table's.
std::string WithBlankAfterNumber(const std::string& text, bool& tab) {
  const std::string number = NumberPart(text);
  tab = false;
  if (number.empty() || !IsDigit(number[0]) || number.size() >= text.size()) return "";
  std::size_t title = number.size();
  if (text[title] == '\t') {
    tab = true;
    title = text.find_first_not_of(" \t", title);
  } else {
    long major = 0, minor = 0;
    if (!SplitNumber(number, major, minor)) return "";
  }
  if (title == std::string::npos || !IsLetter(static_cast<uint8_t>(text[title]))) return "";
  return number + " " + text.substr(title);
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
// previous: the number of the entry before it.
void EntryWarnings(int16_t entry, const DocumentFile& file, std::string& previous, std::vector<Warning>& list) {
  const std::size_t index = static_cast<std::size_t>(entry);
  const int16_t storedLine = TocLineNo[index];
  const int lineNo = FileLineOf(storedLine);
  const std::string& line = FileLine(file, lineNo);
  const std::string shown = Quoted(ShownRow(TocLines[index]));
  const bool opens = EntryOpens(entry, TocLines[index]);
  std::string heading, row;
  // The file read again may differ from the one loaded, if it changed.
  if (TestHeading(line, heading) != HeadingKind::Heading || !ContentsRow(heading, row)) return;
  const std::string number = NumberPart(heading);
  const bool inSequence = InSequence(previous, number);
  previous = number;

  if (IsLetterOrDigit(heading[DroppedCharacter]))
    Add(list, lineNo,
        "the entry drops the fourth character " + Quoted(heading.substr(DroppedCharacter, 1)) +
            " of the heading: " + shown + DroppedAdvice(heading));
  const char* shape = TextShape(heading);
  if (shape != nullptr && !(inSequence && LooksLikeTime(heading)))
    Add(list, lineNo,
        std::string("the line becomes an entry but looks like ") + shape + ": " + shown +
            "; reword it so that it does not begin with a number");
  if (row.size() > RecordLength)
    Add(list, lineNo,
        "the entry is " + std::to_string(row.size()) + " characters long and is cut at 80: " + shown +
            "; shorten the heading by " + std::to_string(row.size() - RecordLength));
  // The title is taken from the stored line, which holds 80 characters.
  if (opens && (TrimBlanks(line).size() > LongestTitle || TrimTrailingBlanks(line).size() > RecordLength))
    Add(list, lineNo,
        "the heading is longer than the section title shows: " + Quoted(SectionTitle(entry)) +
            "; shorten it to 70 characters");

  BuildSection(entry, SectionLines);
  const auto text = std::find_if(SectionLines.begin() + 1, SectionLines.end(), HoldsText);
  if (opens && text == SectionLines.end())
    Add(list, lineNo, "the section has no text: " + shown + "; write its text below the heading");
  if (!opens && text != SectionLines.end()) {
    const int textLine = FileLineOf(storedLine + static_cast<int>(text - SectionLines.begin()));
    Add(list, lineNo,
        "the entry does not open, so its text from line " + std::to_string(textLine) +
            " cannot be read: " + shown + "; " + WhereTextOpens());
  }
}

// A line that is no entry.
void LineWarnings(int storedLine, const DocumentFile& file, std::vector<Warning>& list) {
  const int lineNo = FileLineOf(storedLine);
  const std::string& line = FileLine(file, lineNo);
  std::string heading;
  if (TestHeading(line, heading) == HeadingKind::Excluded) {
    const std::string token = Quoted(*ExclusionTokenIn(heading));
    Add(list, lineNo,
        "no entry only because the line holds " + token + ": " + Quoted(TrimBlanks(line)) +
            "; if it is a heading, reword it without " + token);
  }
  if (line.size() > RecordLength)
    Add(list, lineNo,
        "the line is " + std::to_string(line.size()) + " characters long; the screen shows 80; break it in two");
}

// A heading written with no blank after its number, in any stored line: a
// tab in its place, or the number run into the text. Such a line makes no
// entry; an entry keeps the tab in its section title and in the export.
// (The entry of a number run into its text is told by the dropped fourth
// character.)
void BlankWarning(int storedLine, bool isEntry, const DocumentFile& file, std::vector<Warning>& list) {
  const int lineNo = FileLineOf(storedLine);
  const std::string text = TrimBlanks(FileLine(file, lineNo));
  bool tab = false;
  const std::string written = WithBlankAfterNumber(text, tab);
  if (written.empty() || (isEntry && !tab)) return;
  const std::string what =
      !tab ? "the number runs into the text, so the line makes no entry"
           : isEntry ? "the number is followed by a tab, which the section title and the export keep (it shows as \x09)"
                     : "the number is followed by a tab, which is no blank, so the line makes no entry";
  Add(list, lineNo, what + ": " + Quoted(text) + "; write " + Quoted(written));
}

}  // namespace

std::string ShownRow(const LineRecord& row) {
  std::string text = RecordText(row);
  text.erase(std::remove(text.begin(), text.end(), '\xFF'), text.end());
  return TrimTrailingBlanks(text);
}

std::string WhereTextOpens() {
  const std::string subEntry = "text is read only as a sub-entry (\"1.1 Title\")";
  if (OpenEntries.numbers == DefaultOpen.numbers)
    return subEntry + " or under 3.0 or 5.0 (or an entry that an OPEN line in quorval.cfg names)";
  std::string numbers;
  for (const std::string& number : OpenEntries.numbers) numbers += (numbers.empty() ? "" : ", ") + number;
  return subEntry + " or under the entries the OPEN line in quorval.cfg names (" + numbers + ")";
}

std::vector<Warning> FileWarnings(const DocumentFile& file) {
  std::vector<Warning> list;
  const std::string& bytes = file.bytes;
  // A file of line feeds alone is refused for them.
  for (std::size_t i = 0; i < file.end && !file.form.lineFeedsOnly; ++i) {
    const bool loneFeed = bytes[i] == LineFeed && (i == 0 || bytes[i - 1] != CarriageReturn);
    const bool loneReturn = bytes[i] == CarriageReturn && i + 1 < file.end && bytes[i + 1] != LineFeed;
    if (!loneFeed && !loneReturn) continue;
    Add(list, LineAtOffset(file, i),
        std::string(loneFeed ? "a line feed without a carriage return"
                             : "a carriage return without a line feed") +
            ": editors may number the lines otherwise than the viewer; end every line with CR LF, as "
            "quorval --import does");
    break;
  }
  if (file.end < bytes.size() &&
      bytes.find_first_not_of(std::string("\x1A\r\n\t \0", 6), file.end) != std::string::npos)
    Add(list, LineAtOffset(file, file.end), "the text after the Ctrl-Z byte is ignored; remove the Ctrl-Z byte");
  return list;
}

std::vector<Warning> DocumentWarnings(const DocumentFile& file) {
  std::vector<Warning> list;
  const int lastSkipped = std::min<int>(TitleLines + SkippedLines, static_cast<int>(file.lines.size()));
  for (int lineNo = TitleLines + 1; lineNo <= lastSkipped; ++lineNo)
    if (MakesEntry(FileLine(file, lineNo)))
      Add(list, lineNo,
          "a heading in lines 9 to 35 is never shown: " + Quoted(TrimBlanks(FileLine(file, lineNo))) +
              "; those lines are never shown (the sample keeps the file's history there): move it to line 36 "
              "or after");

  std::vector<bool> isEntry(DocLines.size(), false);
  std::string previous;
  for (std::size_t entry = FirstContentsEntry; entry < TocLineNo.size(); ++entry) {
    isEntry[static_cast<std::size_t>(TocLineNo[entry])] = true;
    EntryWarnings(static_cast<int16_t>(entry), file, previous, list);
  }
  for (std::size_t storedLine = 1; storedLine < DocLines.size(); ++storedLine) {
    const int line = static_cast<int>(storedLine);
    BlankWarning(line, isEntry[storedLine], file, list);
    if (!isEntry[storedLine]) LineWarnings(line, file, list);
  }
  return list;
}
