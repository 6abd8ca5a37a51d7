// Boxes and coloured text, written straight into the screen memory.
//
// Cells off the screen are dropped: a box that reaches past the edges is
// clipped there, and text runs on from row to row until it passes row 25,
// column 80.
#include <algorithm>

#include "screen/screen.h"

namespace {

// The frame sets, each in the order top-left, top, top-right, left, right,
// bottom-left, bottom, bottom-right (CP866).
constexpr int FrameSets = 4;
const char* const FrameCharacters[FrameSets] = {
    "        ",
    "\xDA\xC4\xBF\xB3\xB3\xC0\xC4\xD9",
    "\xC9\xCD\xBB\xBA\xBA\xC8\xCD\xBC",
    "\xDB\xDF\xDB\xDB\xDB\xDB\xDC\xDB",
};
enum FramePart { TopLeft, Top, TopRight, Left, Right, BottomLeft, Bottom, BottomRight };

bool OnScreen(int row, int column) {
  return row >= 1 && row <= ScreenRows && column >= 1 && column <= ScreenColumns;
}

void PutCell(int row, int column, uint8_t character, uint8_t attr) {
  if (!OnScreen(row, column)) return;
  CellsAt(row, column).Character() = character;
  CellsAt(row, column).Attr() = attr;
}

void PutAttr(int row, int column, uint8_t attr) {
  if (OnScreen(row, column)) CellsAt(row, column).Attr() = attr;
}


// One row of a box: the end characters at c1 and c2, the middle character
// in between unless the middle is left untouched. The middle is clipped
// once, not cell by cell: the frame of every screen is a box.
void BoxRow(int row, int c1, int c2, char leftEnd, char middle, char rightEnd, bool touchMiddle,
            uint8_t attr) {
  PutCell(row, c1, static_cast<uint8_t>(leftEnd), attr);
  if (touchMiddle && row >= 1 && row <= ScreenRows) {
    const CellView<uint8_t> cells = CellsAt(row, 1);
    for (int column = std::max(c1 + 1, 1); column <= std::min(c2 - 1, ScreenColumns); ++column) {
      cells.Character(column - 1) = static_cast<uint8_t>(middle);
      cells.Attr(column - 1) = attr;
    }
  }
  PutCell(row, c2, static_cast<uint8_t>(rightEnd), attr);
}

// Text is written cell after cell from the cursor on. Cells are numbered
// from row 1, column 1, so that running past column 80 continues on the next
// row by itself; a cell off the screen is dropped.
int CursorCell() {
  int16_t row = 0, column = 0;
  GetCursor(row, column);
  return (row - 1) * ScreenColumns + (column - 1);
}

constexpr int ScreenCells = ScreenRows * ScreenColumns;

void PutNext(int& cell, uint8_t character, uint8_t attr) {
  if (cell >= 0 && cell < ScreenCells) {
    CellsAt(1, 1).Character(cell) = character;
    CellsAt(1, 1).Attr(cell) = attr;
  }
  ++cell;
}

// The cells of text from cell on, those on the screen written; cell moves
// on past them, no further than the end of the screen.
void PutRun(int& cell, std::string_view text, uint8_t attr) {
  const int end = static_cast<int>(std::min<long>(cell + static_cast<long>(text.size()), ScreenCells));
  const int first = std::max(cell, 0);
  if (first < end) {
    const char* character = text.data() + (first - cell);
    const CellView<uint8_t> screen = CellsAt(1, 1);
    for (int at = first; at < end; ++at) {
      screen.Character(at) = static_cast<uint8_t>(*character++);
      screen.Attr(at) = attr;
    }
  }
  cell = end;
}

}  // namespace

void DrawBox(int16_t r1, int16_t c1, int16_t r2, int16_t c2, int16_t attrWord, int16_t style) {
  if (r1 > r2 || c1 > c2 || style < 0) return;
  const bool frameOnly = style >= 20;
  const bool shadow = style >= 10 && style < 20;
  const int set = frameOnly ? style - 20 : style % 10;
  if (set >= FrameSets) return;
  const char* const frame = FrameCharacters[set];
  const uint8_t attr = LowByte(attrWord);
  const uint8_t shadowAttr = HighByte(attrWord) == 0 ? 8 : HighByte(attrWord);
  const int shadowWidth = c2 <= 78 ? 2 : c2 == 79 ? 1 : 0;

  BoxRow(r1, c1, c2, frame[TopLeft], frame[Top], frame[TopRight], true, attr);
  for (int row = r1 + 1; row < r2; ++row)
    BoxRow(row, c1, c2, frame[Left], ' ', frame[Right], !frameOnly, attr);
  BoxRow(r2, c1, c2, frame[BottomLeft], frame[Bottom], frame[BottomRight], true, attr);
  if (!shadow) return;
  for (int row = r1 + 1; row <= r2; ++row)
    for (int column = c2 + 1; column <= c2 + shadowWidth; ++column) PutAttr(row, column, shadowAttr);
  for (int column = c1 + 2; column <= c2 + shadowWidth; ++column) PutAttr(r2 + 1, column, shadowAttr);
}

void PutText(std::string_view text, int16_t attrWord) {
  int cell = CursorCell();
  PutRun(cell, text, LowByte(attrWord));
}

void PutTextAt(int16_t row, int16_t column, std::string_view text, int16_t attrWord) {
  PlaceCursor(row, column);
  PutText(text, attrWord);
}

void PutMarkedText(std::string_view text, int16_t attrWord, int16_t markWord) {
  const uint8_t plain = LowByte(attrWord);
  const uint8_t mark = LowByte(markWord);
  uint8_t attr = plain;
  int cell = CursorCell();
  std::size_t i = 0;
  while (i < text.size() && cell < ScreenCells) {
    // The characters up to the next switch, as plain text.
    const std::size_t run = std::min(text.find(ColourSwitch, i), text.size()) - i;
    PutRun(cell, text.substr(i, run), attr);
    i += run;
    if (i == text.size() || i + 1 == text.size()) return;
    // The byte after a switch is always a character, even another FFh.
    attr = attr == mark ? plain : mark;
    PutNext(cell, static_cast<uint8_t>(text[i + 1]), attr);
    i += 2;
  }
}
