// The text browser: a list of line records in the text area (rows 2 to 24),
// a cursor over it, the percent figure in the title row, and the keys.
//
// Screen row r shows record top + r - 2; the record under the cursor, the
// cursor index, is top + row - 2. The moves only change BrowseState and say
// what has to be drawn; Draw does the drawing.
#include <algorithm>
#include <cstdio>
#include <string>

#include "config/config.h"
#include "dialogs/dialogs.h"
#include "document/document.h"
#include "export/export.h"
#include "screen/screen.h"
#include "viewer/viewer.h"

namespace {

constexpr int16_t FirstTextRow = 2;
constexpr int16_t LastTextRow = 24;
constexpr int16_t PageRows = 23;
constexpr int16_t PageStep = 22;

// ScrollRect function words: blank the text area, move it up or down a row.
constexpr int16_t ClearTextArea = ScrollUp + 23;
constexpr int16_t TextUpOneRow = ScrollUp + 1;
constexpr int16_t TextDownOneRow = ScrollDown + 1;

// What a move leaves to be drawn: nothing, a full redraw (the window moved
// by more than one record), the text area moved up or down by one row, or
// the whole text area unmarked (a page move that found the end of the list).
enum class Repaint { Nothing, Full, TextMovedUp, TextMovedDown, Unmark };

// The values that live for one call of Browse.
struct View {
  LineList& lines;
  int16_t mode;
  int16_t count;
  int16_t rowsUsed;
  bool selectable;  // ContentsMode: the record under the cursor may be opened
};

// What Browse does once a key has acted: wait for the next one, or return.
enum class After { NextKey, Return };

int16_t CursorIndex() { return static_cast<int16_t>(BrowseState.top + BrowseState.row - 2); }

// A list shorter than its count (an empty one is counted as one record)
// shows blank records rather than reading past its end.
const LineRecord& RecordAt(const View& view, int index) {
  static const LineRecord blankRecord = ToRecord("");
  if (index < 1 || static_cast<std::size_t>(index) >= view.lines.size()) return blankRecord;
  return view.lines[static_cast<std::size_t>(index)];
}

void WriteRecord(const View& view, int index, int16_t row) {
  PlaceCursor(row, 1);
  const LineRecord& record = RecordAt(view, index);
  PutMarkedText(std::string_view(record.data(), record.size()), ColourSet.textAttr, ColourSet.markAttr);
}

void FullRedraw(const View& view) {
  ScrollRect(FirstTextRow, 1, LastTextRow, ScreenColumns, ColourSet.textAttr, ClearTextArea);
  int16_t row = FirstTextRow;
  for (int index = BrowseState.top; index <= BrowseState.bottom; ++index)
    WriteRecord(view, index, row++);
}

void Draw(const View& view, Repaint repaint) {
  switch (repaint) {
    case Repaint::Nothing:
      break;
    case Repaint::Full:
      FullRedraw(view);
      break;
    case Repaint::TextMovedUp:
      ScrollRect(FirstTextRow, 1, LastTextRow, ScreenColumns, ColourSet.textAttr, TextUpOneRow);
      WriteRecord(view, BrowseState.bottom, LastTextRow);
      break;
    case Repaint::TextMovedDown:
      ScrollRect(FirstTextRow, 1, LastTextRow, ScreenColumns, ColourSet.textAttr, TextDownOneRow);
      WriteRecord(view, BrowseState.top, FirstTextRow);
      break;
    case Repaint::Unmark:
      PaintRect(FirstTextRow, 1, LastTextRow, ScreenColumns, ColourSet.textAttr);
      break;
  }
}

bool IsSelectable(const View& view) {
  const int index = CursorIndex();
  return EntryOpens(index, RecordAt(view, index));
}

// Clears the marking of the neighbour rows and marks the cursor row when it
// may be opened.
bool MarkCursorRow(const View& view) {
  if (BrowseState.row > FirstTextRow)
    PaintRect(static_cast<int16_t>(BrowseState.row - 1), 1,
              static_cast<int16_t>(BrowseState.row - 1), ScreenColumns, ColourSet.textAttr);
  if (BrowseState.row < LastTextRow)
    PaintRect(static_cast<int16_t>(BrowseState.row + 1), 1,
              static_cast<int16_t>(BrowseState.row + 1), ScreenColumns, ColourSet.textAttr);
  if (!IsSelectable(view)) return false;
  PaintRect(BrowseState.row, 1, BrowseState.row, ScreenColumns, ColourSet.markAttr);
  return true;
}

// A share from 0 to 100 rounded half to even, without nearbyint(), which
// would bring the maths library into the program.
int RoundedShare(long double share) {
  int whole = static_cast<int>(share);
  const long double fraction = share - static_cast<long double>(whole);
  if (fraction > 0.5L || (fraction == 0.5L && whole % 2 != 0)) ++whole;
  return whole;
}

// In extended precision and rounded half to even, as the figure has always
// been computed: record 59 of 200 shows 29, not the 30 of double precision.
void ShowPercent(const View& view) {
  const long double share =
      static_cast<long double>(CursorIndex()) / static_cast<long double>(view.count) * 100.0L;
  char figure[8];
  std::snprintf(figure, sizeof figure, "%3d", RoundedShare(share));
  PlaceCursor(1, 76);
  PutText(figure, ColourSet.statusAttr);
}

Repaint OneRecordDown(const View& view) {
  if (BrowseState.row <= view.rowsUsed) {
    ++BrowseState.row;
    return Repaint::Nothing;
  }
  if (BrowseState.top < view.count - PageStep) {
    ++BrowseState.top;
    ++BrowseState.bottom;
    return Repaint::TextMovedUp;
  }
  return Repaint::Nothing;
}

Repaint OneRecordUp() {
  if (BrowseState.row > FirstTextRow) {
    --BrowseState.row;
    return Repaint::Nothing;
  }
  if (BrowseState.top > 1) {
    --BrowseState.top;
    --BrowseState.bottom;
    return Repaint::TextMovedDown;
  }
  return Repaint::Nothing;
}

void ShowLastPage(const View& view) {
  BrowseState.top = static_cast<int16_t>(view.count - PageStep);
  BrowseState.bottom = view.count;
  BrowseState.row = LastTextRow;
}

void ShowFirstPage() {
  BrowseState.top = 1;
  BrowseState.bottom = PageRows;
  BrowseState.row = FirstTextRow;
}

Repaint ToTheEnd(const View& view) {
  if (BrowseState.bottom < view.count) {
    ShowLastPage(view);
    return Repaint::Full;
  }
  BrowseState.row = static_cast<int16_t>(view.rowsUsed + 1);
  return Repaint::Unmark;
}

// By 22 records, so that the old last record becomes the new first one.
Repaint PageDown(const View& view) {
  if (BrowseState.bottom < view.count - PageStep) {
    BrowseState.top = static_cast<int16_t>(BrowseState.top + PageStep);
    BrowseState.bottom = static_cast<int16_t>(BrowseState.bottom + PageStep);
    BrowseState.row = LastTextRow;
    return Repaint::Full;
  }
  return ToTheEnd(view);
}

Repaint ToTheStart() {
  if (BrowseState.top > 1) {
    ShowFirstPage();
    return Repaint::Full;
  }
  BrowseState.row = FirstTextRow;
  return Repaint::Unmark;
}

Repaint PageUp() {
  if (BrowseState.top > PageStep) {
    BrowseState.top = static_cast<int16_t>(BrowseState.top - PageStep);
    BrowseState.bottom = static_cast<int16_t>(BrowseState.bottom - PageStep);
    BrowseState.row = FirstTextRow;
    return Repaint::Full;
  }
  return ToTheStart();
}

// A record of a section that starts with the colour switch loses it, and
// the text moves one place left; the screen shows it when the record is
// next written.
void StripLeadingSwitch(const View& view) {
  const int index = CursorIndex();
  if (index < 1 || static_cast<std::size_t>(index) >= view.lines.size()) return;
  LineRecord& record = view.lines[static_cast<std::size_t>(index)];
  if (record[0] != '\xFF') return;
  std::copy(record.begin() + 1, record.end(), record.begin());
  record[RecordLength - 1] = ' ';
}

void StartAfresh(int16_t mode) {
  BrowseState.top = 1;
  BrowseState.bottom = PageRows;
  BrowseState.row =
      mode == ContentsMode ? static_cast<int16_t>(FirstContentsEntry + 1) : FirstTextRow;
  BrowseState.col = 1;
}

void ShowCursorAt(int16_t row, int16_t col) {
  PlaceCursor(row, col);
  SetCursorShape(6, 7);
  ShowCursor();
}

// The cursor's moves, alike in both views; false for any other key.
bool MoveKey(const View& view, CommandCode key) {
  switch (key) {
    case KeyRight:
      if (BrowseState.col < ScreenColumns) ++BrowseState.col;
      return true;
    case KeyLeft:
      if (BrowseState.col > 1) --BrowseState.col;
      return true;
    case KeyDown:
      Draw(view, OneRecordDown(view));
      return true;
    case KeyUp:
      Draw(view, OneRecordUp());
      return true;
    case KeyPgDn:
      Draw(view, PageDown(view));
      return true;
    case KeyPgUp:
      Draw(view, PageUp());
      return true;
    case KeyEnd:
    case KeyCtrlEnd:
      Draw(view, ToTheEnd(view));
      return true;
    case KeyHome:
    case KeyCtrlHome:
      Draw(view, ToTheStart());
      return true;
    default:
      return false;
  }
}

// The keys that act alike in both views: the moves, the help, the search,
// and Esc and F10, which end browsing; any other does nothing.
After SharedKey(const View& view, CommandCode key, CommandCode& command) {
  if (MoveKey(view, key)) return After::NextKey;
  switch (key) {
    case KeyF1:
      ShowHelp(view.mode);
      return After::NextKey;
    case KeyF7:
      if (SearchString(view.lines, view.mode, view.count, view.rowsUsed)) FullRedraw(view);
      return After::NextKey;
    case KeyEsc:
    case KeyF10:
      command = key;
      return After::Return;
    default:
      return After::NextKey;
  }
}

// The contents: Enter, Ins and Space choose the record under the cursor
// where it opens.
After ContentsKey(const View& view, CommandCode key, int16_t& selection, CommandCode& command) {
  switch (key) {
    case KeyEnter:
    case KeyIns:
    case KeySpace:
      if (!view.selectable) return After::NextKey;
      selection = CursorIndex();
      command = key;
      return After::Return;
    default:
      return SharedKey(view, key, command);
  }
}

// A section: Enter, Ins and Space go down a record, F5 exports the section
// (whose contents index is selection), Backspace leaves as Esc does.
After SectionKey(const View& view, CommandCode key, int16_t selection, CommandCode& command) {
  switch (key) {
    case KeyEnter:
    case KeyIns:
    case KeySpace:
      StripLeadingSwitch(view);
      Draw(view, OneRecordDown(view));
      return After::NextKey;
    case KeyF5:
      // The export puts back the screen under its boxes by itself.
      ExportSection(HeadingLine(selection), view.lines);
      return After::NextKey;
    case KeyBackspace:
      command = KeyEsc;
      return After::Return;
    default:
      return SharedKey(view, key, command);
  }
}

}  // namespace

// Sub-entries open, and of the top-level entries those that the OPEN
// setting names by their first three characters (3.0 and 5.0 unless the
// configuration says otherwise), or all of them; header rows never do.
bool EntryOpens(int index, const LineRecord& row) {
  if (index < FirstContentsEntry) return false;
  const std::string_view start(row.data(), 3);
  if (start == "   " || OpenEntries.all) return true;
  for (const std::string& number : OpenEntries.numbers)
    if (start == number) return true;
  return false;
}

BrowsePosition BrowseState{0, 0, 0, 0};

void Browse(LineList& lines, int16_t mode, int16_t& selection, CommandCode& command) {
  const int upperIndex = static_cast<int>(lines.size()) - 1;
  View view{lines, mode, static_cast<int16_t>(upperIndex < 1 ? 1 : upperIndex), 0, false};
  if (BrowseState.top == 0) StartAfresh(mode);
  if (view.count < BrowseState.bottom) {
    BrowseState.bottom = view.count;
    view.rowsUsed = view.count;
  } else {
    view.rowsUsed = std::min(view.count, PageRows);
  }
  DrawKeyBar(mode);
  FullRedraw(view);

  for (;;) {
    view.selectable = mode == ContentsMode && MarkCursorRow(view);
    ShowPercent(view);
    ShowCursorAt(BrowseState.row, BrowseState.col);
    CommandCode key = KeyNone;
    WaitCommand(key);
    HideCursor();
    const After after = mode == ContentsMode ? ContentsKey(view, key, selection, command)
                                             : SectionKey(view, key, selection, command);
    if (after == After::Return) return;
  }
}
