// The presenter: brings the console's window in line with the screen
// memory, sending only what changed.
//
// It keeps the image it last sent and compares the memory with it row by
// row; of a changed row it sends the span from its first changed cell to its
// last as one WriteConsoleOutputW. The console does not compare for itself:
// wine resends the whole rectangle it is given to the terminal it runs in.
// The screen sits at the top left of the window, which is blanked whole
// first; a window smaller than the screen shows a notice instead, until it
// is made larger.
#include <algorithm>
#include <cstring>

#include "screen/cp866.h"
#include "screen/windows/console.h"

namespace {

constexpr WORD PlainAttr = 7;
const char* const SizeNotice = "Please make the window at least 80 x 25.";

bool TooSmall(const ConsolePresenter& presenter) {
  return presenter.rows < ScreenRows || presenter.columns < ScreenColumns;
}

bool Fill(const ConsolePresenter& presenter, HANDLE output) {
  DWORD done = 0;
  const DWORD cells = static_cast<DWORD>(presenter.columns);
  for (int row = 0; row < presenter.rows; ++row) {
    const COORD start{presenter.left, static_cast<SHORT>(presenter.top + row)};
    if (!FillConsoleOutputCharacterW(output, L' ', cells, start, &done) ||
        !FillConsoleOutputAttribute(output, PlainAttr, cells, start, &done))
      return false;
  }
  return true;
}

// The notice in the window's top rows, broken at blanks to its width.
bool ShowNotice(const ConsolePresenter& presenter, HANDLE output) {
  if (!Fill(presenter, output)) return false;
  const std::string text = SizeNotice;
  const size_t width = static_cast<size_t>(std::max(presenter.columns, 1));
  size_t start = 0;
  for (int row = 0; start < text.size() && row < presenter.rows; ++row) {
    size_t end = std::min(start + width, text.size());
    if (end < text.size()) {
      const size_t space = text.rfind(' ', end);
      if (space != std::string::npos && space > start) end = space;
    }
    std::vector<CHAR_INFO> cells;
    for (size_t at = start; at < end; ++at) {
      CHAR_INFO cell{};
      cell.Char.UnicodeChar = static_cast<WCHAR>(text[at]);
      cell.Attributes = PlainAttr;
      cells.push_back(cell);
    }
    const SHORT top = static_cast<SHORT>(presenter.top + row);
    SMALL_RECT region{presenter.left, top, static_cast<SHORT>(presenter.left + cells.size() - 1), top};
    if (!cells.empty() &&
        !WriteConsoleOutputW(output, cells.data(), COORD{static_cast<SHORT>(cells.size()), 1}, COORD{0, 0},
                             &region))
      return false;
    start = end;
    while (start < text.size() && text[start] == ' ') ++start;
  }
  CONSOLE_CURSOR_INFO hidden{std::max<DWORD>(presenter.shownSize, 1), FALSE};
  SetConsoleCursorInfo(output, &hidden);
  return true;
}

bool PresentCursor(ConsolePresenter& presenter, HANDLE output) {
  const bool inside = Cursor.row >= 1 && Cursor.row <= ScreenRows && Cursor.column >= 1 &&
                      Cursor.column <= ScreenColumns;
  const bool visible = Cursor.visible && inside;
  const DWORD size = CursorSize(Cursor);
  if (visible && (Cursor.row != presenter.cursorRow || Cursor.column != presenter.cursorColumn)) {
    const COORD position{static_cast<SHORT>(presenter.left + Cursor.column - 1),
                         static_cast<SHORT>(presenter.top + Cursor.row - 1)};
    if (!SetConsoleCursorPosition(output, position)) return false;
    presenter.cursorRow = Cursor.row;
    presenter.cursorColumn = Cursor.column;
  }
  if ((visible ? 1 : 0) != presenter.shownVisible || size != presenter.shownSize) {
    const CONSOLE_CURSOR_INFO info{size, visible ? TRUE : FALSE};
    if (!SetConsoleCursorInfo(output, &info)) return false;
    presenter.shownVisible = visible ? 1 : 0;
    presenter.shownSize = size;
  }
  return true;
}

}  // namespace

std::vector<RowSpan> ChangedSpans(const ConsolePresenter& presenter) {
  std::vector<RowSpan> spans;
  for (int row = 1; row <= ScreenRows; ++row) {
    const int offset = CellOffset(row, 1);
    const uint8_t* now = &ScreenMemory[offset];
    const uint8_t* sent = &presenter.sent[offset];
    if (!presenter.rowKnown[row - 1]) {
      spans.push_back(RowSpan{row, 1, ScreenColumns});
      continue;
    }
    int first = 1;
    while (first <= ScreenColumns && std::memcmp(now + 2 * (first - 1), sent + 2 * (first - 1), 2) == 0)
      ++first;
    if (first > ScreenColumns) continue;
    int last = ScreenColumns;
    while (std::memcmp(now + 2 * (last - 1), sent + 2 * (last - 1), 2) == 0) --last;
    spans.push_back(RowSpan{row, first, last});
  }
  return spans;
}

void SpanCells(const RowSpan& span, std::vector<CHAR_INFO>& cells) {
  cells.clear();
  for (int column = span.first; column <= span.last; ++column) {
    const uint8_t* cell = &ScreenMemory[CellOffset(span.row, column)];
    CHAR_INFO out{};
    // Every glyph of the table lies in the Basic Multilingual Plane.
    out.Char.UnicodeChar = static_cast<WCHAR>(Cp866Glyph(cell[0]));
    out.Attributes = cell[1];
    cells.push_back(out);
  }
}

DWORD CursorSize(const CursorState& cursor) { return cursor.startLine <= 3 ? 100 : 25; }

void ResetPresenter(ConsolePresenter& presenter, SHORT left, SHORT top, int rows, int columns) {
  presenter = {};
  presenter.left = left;
  presenter.top = top;
  presenter.rows = rows;
  presenter.columns = columns;
}

bool PresentConsole(ConsolePresenter& presenter, HANDLE output) {
  for (; presenter.pendingBells > 0; --presenter.pendingBells) {
    DWORD written = 0;
    WriteConsoleW(output, L"\a", 1, &written, nullptr);
  }
  if (TooSmall(presenter)) {
    if (presenter.noticeShown) return true;
    presenter.noticeShown = true;
    return ShowNotice(presenter, output);
  }
  if (presenter.clearFirst) {
    if (!Fill(presenter, output)) return false;
    presenter.clearFirst = false;
  }
  std::vector<CHAR_INFO> cells;
  for (const RowSpan& span : ChangedSpans(presenter)) {
    SpanCells(span, cells);
    const SHORT top = static_cast<SHORT>(presenter.top + span.row - 1);
    SMALL_RECT region{static_cast<SHORT>(presenter.left + span.first - 1), top,
                      static_cast<SHORT>(presenter.left + span.last - 1), top};
    if (!WriteConsoleOutputW(output, cells.data(), COORD{static_cast<SHORT>(cells.size()), 1}, COORD{0, 0},
                             &region))
      return false;
    const int offset = CellOffset(span.row, span.first);
    std::memcpy(&presenter.sent[offset], &ScreenMemory[offset], 2 * cells.size());
    presenter.rowKnown[span.row - 1] = true;
  }
  return PresentCursor(presenter, output);
}
