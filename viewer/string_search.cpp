// F7 of the browser: asks for a search text and moves the browser to the
// next record that holds it, letter case ignored. The search starts after the
// cursor record and wraps round to it, so repeated F7 steps from match to
// match. In the contents it goes on into the document and lands on the entry
// of the section that holds the matching line.
#include "config/config.h"
#include "screen/screen.h"
#include "viewer/viewer.h"

namespace {

// The match: record index and the 1-based column of the first character.
struct Match {
  int index;
  int column;
};

// Asks for SearchText; true when the user ended with Enter on a text that is
// not blank. The text is kept, trimmed, whatever key ended the prompt.
bool PromptForText() {
  const std::string saved = SavedRect(6, 4, 12, 79);
  ShowWindow("", SearchPrompt);
  CommandCode result = 0;
  EditLine(9, 9, 64, SearchText, result);
  RestoreRect(6, 4, saved);
  SearchText = TrimLeadingBlanks(TrimTrailingBlanks(SearchText));
  return result == KeyEnter && !SearchText.empty();
}

// Long texts are cut so that the message boxes keep their width.
std::string ShownForm(const std::string& text) {
  if (text.size() <= 20) return "\"" + text + "\"";
  return "\"" + text.substr(0, 15) + "...\"";
}

// 1-based column of the pattern in the record, 0 when it is not there.
int FindInRecord(const LineRecord& record, const std::string& pattern) {
  std::string capitals = RecordText(record);
  ConvertCase(capitals, Capitals);
  const std::size_t position = capitals.find(pattern);
  return position == std::string::npos ? 0 : static_cast<int>(position) + 1;
}

// Records after the cursor to the last, then from the first to the cursor.
bool SearchList(const LineList& lines, int count, int cursor, const std::string& pattern,
                Match& match) {
  const int last = count < static_cast<int>(lines.size()) ? count : static_cast<int>(lines.size()) - 1;
  for (int step = 1; step <= last; ++step) {
    const int index = (cursor + step - 1) % last + 1;
    const int column = FindInRecord(lines[static_cast<std::size_t>(index)], pattern);
    if (column != 0) {
      match = {index, column};
      return true;
    }
  }
  return false;
}

// The document from the heading line of the entry after the cursor (from the
// first line when that is a header row), round to it. A matching line gives
// the last entry whose heading comes before it, at column 8.
bool SearchDocument(int count, int cursor, const std::string& pattern, Match& match) {
  const int lastEntry = count < static_cast<int>(TocLineNo.size()) ? count
                                                                   : static_cast<int>(TocLineNo.size()) - 1;
  const int start = cursor >= lastEntry ? TocLineNo[1] : TocLineNo[static_cast<std::size_t>(cursor + 1)];
  const int first = start == 0 ? 1 : start;
  const int lastLine = static_cast<int>(DocLines.size()) - 1;
  for (int step = 0; step < lastLine; ++step) {
    const int line = (first - 1 + step) % lastLine + 1;
    if (FindInRecord(DocLines[static_cast<std::size_t>(line)], pattern) == 0) continue;
    int entry = lastEntry;
    while (entry > 1 && TocLineNo[static_cast<std::size_t>(entry)] >= line) --entry;
    match = {entry, 8};
    return true;
  }
  return false;
}

// The record found goes to row 2 when 23 records from it onwards exist, else
// the last page is shown with the cursor on it.
void PositionAt(const Match& match, int count, int rowsUsed) {
  int top = match.index, bottom = match.index + 22, row = 2;
  if (count < bottom) {
    row = bottom - count + 2;
    top = count - 22;
    bottom = count;
  }
  if (top < 1) {
    top = 1;
    bottom = rowsUsed;
    row = match.index + 1;
  }
  BrowseState.top = static_cast<int16_t>(top);
  BrowseState.bottom = static_cast<int16_t>(bottom);
  BrowseState.row = static_cast<int16_t>(row);
  BrowseState.col = static_cast<int16_t>(match.column);
}

}  // namespace

bool SearchString(const LineList& lines, int16_t mode, int16_t count, int16_t rowsUsed) {
  if (!PromptForText()) return false;

  const std::string shown = ShownForm(SearchText);
  const std::string saved = SavedRect(6, 25, 17, 57);
  ShowWindow("Browse\xFFSearching for string\xFF" + shown, InfoBox);

  std::string pattern = SearchText;
  ConvertCase(pattern, Capitals);
  const int cursor = BrowseState.top + BrowseState.row - 2;
  Match match{0, 0};
  const bool found = SearchList(lines, count, cursor, pattern, match) ||
                     (mode == ContentsMode && SearchDocument(count, cursor, pattern, match));

  if (!found) ShowWindow("Browse\xFF" "Can't find the string\xFF" + shown, ErrorBox);
  RestoreRect(6, 25, saved);
  if (found) PositionAt(match, count, rowsUsed);
  return found;
}
