// The presenter: brings the terminal in line with the screen memory, sending
// only what changed.
//
// It keeps the image it last sent, in the screen memory's layout (cell (r, c)
// at byte CellOffset(r, c)), and what it knows of the terminal: the pen (SGR
// state), the cursor, its visibility and shape, and its scroll region, in
// one record (presenter.h). A present compares the memory with that image
// row by row, skips a row that is the same byte for byte, and writes the
// changed runs of the others, with as few cursor moves and SGR changes as
// it can. Two cells look the same
// when they show the same glyph on the same background with the same blink;
// the foreground of a blank does not show, so it is never sent for its own
// sake. A one-row scroll of a full-width window is sent as a scroll inside
// a scroll region, and the image is scrolled with it, so that only the new
// row is written. The region stays set for the next scroll; the way out
// resets it, and a repaint after the terminal may have changed it (a
// resize, a resume) resets it first. Nothing relies on the terminal erasing
// in the pen's background (bce): kitty and GNU screen erase in the default
// colours, so blanks are written as blanks and the rows a scroll brings in
// are sent. The screen sits at the top left of a larger terminal; a smaller
// one shows a notice instead.
#include <cstring>

#include "screen/terminal/presenter.h"

namespace {

constexpr int Cells = ScreenRows * ScreenColumns;

constexpr std::string_view SizeNotice = "Please make the terminal at least 80 x 25.";

bool TooSmall(const Presenter& presenter) {
  return presenter.rows < ScreenRows || presenter.columns < ScreenColumns;
}

// Same glyph, background and blink, and the same foreground unless blank.
bool SameLook(const Encoding& encoding, uint8_t character, uint8_t attr, uint8_t otherCharacter,
              uint8_t otherAttr) {
  if (character == otherCharacter && attr == otherAttr) return true;
  if ((attr & 0xF0) != (otherAttr & 0xF0)) return false;
  if (!SameGlyph(encoding, character, otherCharacter)) return false;
  return BlankGlyph(encoding, character) || (attr & 0x0F) == (otherAttr & 0x0F);
}

// Of a known row.
bool CellChanged(const ShownScreen& shown, const Encoding& encoding, int row, int column) {
  const int offset = CellOffset(row, column);
  return !SameLook(encoding, ScreenMemory[offset], ScreenMemory[offset + 1], shown.image[offset],
                   shown.image[offset + 1]);
}

// Control sequences are written straight into the output, and compared by
// their lengths before any is written.
void AppendNumber(std::string& out, int value) {
  char digits[10];
  out.append(digits, WriteDigits(digits, static_cast<unsigned>(value)));
}

std::size_t NumberLength(int value) {
  std::size_t length = 1;
  for (; value >= 10; value /= 10) ++length;
  return length;
}

// CSI with a count, the count left out when it is 1.
void AppendCsi(std::string& out, int count, char final) {
  out += "\x1B[";
  if (count != 1) AppendNumber(out, count);
  out += final;
}

std::size_t CsiLength(int count) { return count == 1 ? 3 : 3 + NumberLength(count); }

// CUP, with what it may leave out.
void AppendPosition(std::string& out, int row, int column) {
  out += "\x1B[";
  if (column == 1) {
    if (row != 1) AppendNumber(out, row);
  } else {
    AppendNumber(out, row);
    out += ';';
    AppendNumber(out, column);
  }
  out += 'H';
}

std::size_t PositionLength(int row, int column) {
  if (column == 1) return row == 1 ? 3 : 3 + NumberLength(row);
  return 4 + NumberLength(row) + NumberLength(column);
}

// Inside a scroll region a relative move up or down stops at its edge
// (xterm's rule; other terminals differ): only an absolute move crosses it.
bool CrossesRegionEdge(const ShownScreen& shown, int fromRow, int toRow) {
  if (!shown.regionKnown) return true;
  if (shown.regionTop == 0) return false;
  return (fromRow <= shown.regionBottom && toRow > shown.regionBottom) ||
         (fromRow >= shown.regionTop && toRow < shown.regionTop);
}

// The shortest of the moves that can take the cursor there; of two as
// short, the one tried first.
void MoveCursor(ShownScreen& shown, std::string& out, int row, int column) {
  const int cursorRow = shown.cursorRow, cursorColumn = shown.cursorColumn;
  if (cursorRow == row && cursorColumn == column) return;
  enum class Move { Position, Right, Left, Return, ReturnRight, Vertical };
  Move best = Move::Position;
  std::size_t bestLength = PositionLength(row, column);
  const auto consider = [&](Move move, std::size_t length) {
    if (length < bestLength) {
      best = move;
      bestLength = length;
    }
  };
  if (cursorRow == row) {
    if (cursorColumn != 0 && column > cursorColumn) consider(Move::Right, CsiLength(column - cursorColumn));
    if (cursorColumn != 0 && column < cursorColumn) consider(Move::Left, CsiLength(cursorColumn - column));
    if (column == 1)
      consider(Move::Return, 1);
    else
      consider(Move::ReturnRight, 1 + CsiLength(column - 1));
  } else if (cursorRow != 0 && cursorColumn == column && !CrossesRegionEdge(shown, cursorRow, row)) {
    consider(Move::Vertical, CsiLength(row > cursorRow ? row - cursorRow : cursorRow - row));
  }
  switch (best) {
    case Move::Position:
      AppendPosition(out, row, column);
      break;
    case Move::Right:
      AppendCsi(out, column - cursorColumn, 'C');
      break;
    case Move::Left:
      AppendCsi(out, cursorColumn - column, 'D');
      break;
    case Move::Return:
      out += '\r';
      break;
    case Move::ReturnRight:
      out += '\r';
      AppendCsi(out, column - 1, 'C');
      break;
    case Move::Vertical:
      if (row > cursorRow)
        AppendCsi(out, row - cursorRow, 'B');
      else
        AppendCsi(out, cursorRow - row, 'A');
      break;
  }
  shown.cursorRow = row;
  shown.cursorColumn = column;
}

void SetPen(ShownScreen& shown, ColourForm form, std::string& out, uint8_t attr) {
  if (shown.pen == attr) return;
  AppendSgrChange(out, shown.pen, attr, form);
  shown.pen = attr;
}

// A blank needs only the pen's background and blink to match.
void SetPenForBlank(ShownScreen& shown, ColourForm form, std::string& out, uint8_t attr) {
  const int pen = shown.pen;
  if (pen >= 0 && (pen & 0xF0) == (attr & 0xF0)) return;
  SetPen(shown, form, out, pen >= 0 ? static_cast<uint8_t>((pen & 0x0F) | (attr & 0xF0)) : attr);
}

// Bytes it takes to rewrite unchanged cells rather than step over them.
size_t RewriteCost(const Encoding& encoding, int row, int from, int to) {
  size_t cost = 0;
  uint8_t previous = ScreenMemory[CellOffset(row, from - 1) + 1];
  for (int column = from; column <= to; ++column) {
    const int offset = CellOffset(row, column);
    cost += encoding.glyphs[ScreenMemory[offset]].size;
    if (ScreenMemory[offset + 1] != previous) cost += 6;
    previous = ScreenMemory[offset + 1];
  }
  return cost;
}

// Writes cells from..to of a row: the glyphs in runs between the cells that
// need a colour change.
void WriteRun(ShownScreen& shown, const Encoding& encoding, std::string& out, int row, int from, int to) {
  MoveCursor(shown, out, row, from);
  const int offset = CellOffset(row, from);
  const uint8_t* cells = &ScreenMemory[offset];
  const int count = to - from + 1;
  int written = 0;
  // The pen as a local, so that the cells that need no change cost little.
  int current = shown.pen;
  for (int cell = 0; cell < count; ++cell) {
    const uint8_t attr = cells[2 * cell + 1];
    if (attr == current) continue;
    const bool blank = BlankGlyph(encoding, cells[2 * cell]);
    if (blank && current >= 0 && (current & 0xF0) == (attr & 0xF0)) continue;
    AppendGlyphs(encoding, out, cells + 2 * written, static_cast<size_t>(cell - written));
    written = cell;
    if (blank)
      SetPenForBlank(shown, encoding.colourForm, out, attr);
    else
      SetPen(shown, encoding.colourForm, out, attr);
    current = shown.pen;
  }
  AppendGlyphs(encoding, out, cells + 2 * written, static_cast<size_t>(count - written));
  std::memcpy(&shown.image[offset], cells, static_cast<size_t>(2 * count));
  // Past the last column the terminal's cursor position is its own affair.
  shown.cursorColumn = to < ScreenColumns ? to + 1 : 0;
}

void PresentRow(ShownScreen& shown, const Encoding& encoding, std::string& out, int row) {
  if (!shown.rowKnown[row]) {
    WriteRun(shown, encoding, out, row, 1, ScreenColumns);
    shown.rowKnown[row] = true;
    return;
  }
  const int offset = CellOffset(row, 1);
  if (std::memcmp(&ScreenMemory[offset], &shown.image[offset], 2 * ScreenColumns) == 0) return;
  bool changed[ScreenColumns + 1];
  for (int column = 1; column <= ScreenColumns; ++column)
    changed[column] = CellChanged(shown, encoding, row, column);
  int column = 1;
  while (column <= ScreenColumns) {
    if (!changed[column]) {
      ++column;
      continue;
    }
    int end = column;
    for (int next = end + 1; next <= ScreenColumns; ++next) {
      if (!changed[next]) continue;
      if (next > end + 1 && RewriteCost(encoding, row, end + 1, next - 1) > CsiLength(next - end - 1)) break;
      end = next;
    }
    WriteRun(shown, encoding, out, row, column, end);
    column = end + 1;
  }
  // The cells left as they were look as the memory says (a blank's
  // foreground changed): taken as sent, so that the next present finds the
  // row the same byte for byte.
  std::memcpy(&shown.image[offset], &ScreenMemory[offset], 2 * ScreenColumns);
}

std::string_view ShapeSequence(bool linuxConsole, bool block) {
  if (linuxConsole) return block ? "\x1B[?6c" : "\x1B[?2c";
  return block ? "\x1B[1 q" : "\x1B[3 q";
}

void PresentCursor(Presenter& presenter, std::string& out) {
  ShownScreen& shown = presenter.shown;
  const bool visible = Cursor.visible && Cursor.row >= 1 && Cursor.row <= ScreenRows &&
                       Cursor.column >= 1 && Cursor.column <= ScreenColumns;
  if (visible) {
    MoveCursor(shown, out, Cursor.row, Cursor.column);
    // Scan lines of an 8-line cell: a cursor that starts in the upper half
    // is a block, anything lower (6-7, and 12-13 of the taller cells) a line.
    const std::string_view shape = ShapeSequence(presenter.linuxConsole, Cursor.startLine <= 3);
    if (presenter.shapeAllowed && shape != shown.shape) {
      out += shape;
      shown.shape = shape;
      presenter.shapeChanged = true;
    }
  }
  if (static_cast<int>(visible) != shown.visible) out += visible ? "\x1B[?25h" : "\x1B[?25l";
  shown.visible = visible;
}

// The notice, word-wrapped to the terminal's width.
std::string Notice(const Presenter& presenter) {
  std::string out = "\x1B[0m\x1B[?25l\x1B[H\x1B[2J";
  const std::string_view text = SizeNotice;
  const size_t width = presenter.columns > 0 ? static_cast<size_t>(presenter.columns) : 1;
  size_t start = 0;
  int row = 1;
  while (start < text.size() && row <= presenter.rows) {
    size_t end = start + width;
    if (end < text.size()) {
      const size_t space = text.rfind(' ', end);
      if (space != std::string_view::npos && space > start) end = space;
    } else {
      end = text.size();
    }
    AppendPosition(out, row, 1);
    out += text.substr(start, end - start);
    start = end;
    while (start < text.size() && text[start] == ' ') ++start;
    ++row;
  }
  return out;
}

// The image scrolls with the terminal; the rows it brings in are unknown.
void ScrollImage(ShownScreen& shown, bool up, int top, int bottom, int lines) {
  const auto copyRow = [&shown](int from, int to) {
    std::memcpy(&shown.image[CellOffset(to, 1)], &shown.image[CellOffset(from, 1)], 2 * ScreenColumns);
    shown.rowKnown[to] = shown.rowKnown[from];
  };
  if (up)
    for (int row = top; row + lines <= bottom; ++row) copyRow(row + lines, row);
  else
    for (int row = bottom; row - lines >= top; --row) copyRow(row - lines, row);
  const int firstNew = up ? bottom - lines + 1 : top;
  std::memset(&shown.rowKnown[firstNew], 0, static_cast<size_t>(lines));
}

}  // namespace

Presenter PresenterFor(int rows, int columns, bool linuxConsole) {
  Presenter presenter;
  presenter.linuxConsole = linuxConsole;
  PresenterResized(presenter, rows, columns);
  // The terminal as the start finds it.
  presenter.shown.regionKnown = true;
  return presenter;
}

void PresenterResized(Presenter& presenter, int rows, int columns) {
  presenter.rows = rows > 0 ? rows : ScreenRows;
  presenter.columns = columns > 0 ? columns : ScreenColumns;
  presenter.shown = {};
}

void PresenterScrolled(Presenter& presenter, uint8_t service, uint8_t count, uint8_t top, uint8_t left,
                       uint8_t bottom, uint8_t right) {
  ShownScreen& shown = presenter.shown;
  if (shown.clearFirst || TooSmall(presenter) || (service != ScrollUpService && service != ScrollDownService)) return;
  const int firstRow = top + 1;
  const int lastRow = bottom + 1 > ScreenRows ? ScreenRows : bottom + 1;
  const int height = lastRow - firstRow + 1;
  // Other windows, and windows blanked whole, are left to the comparison.
  if (left != 0 || right < ScreenColumns - 1 || height < 2 || count == 0 || count >= height)
    return;
  std::string& out = shown.pendingScrolls;
  // The default colours for what the terminal brings in: a terminal wider
  // than the screen then shows no colour past column 80. On one of the
  // screen's width every cell brought in is written over at once.
  if (presenter.columns > ScreenColumns && shown.pen != PenDefault) {
    out += "\x1B[0m";
    shown.pen = PenDefault;
  }
  const bool up = service == ScrollUpService;
  if (!shown.regionKnown || shown.regionTop != firstRow || shown.regionBottom != lastRow) {
    out += "\x1B[";
    AppendNumber(out, firstRow);
    out += ';';
    AppendNumber(out, lastRow);
    out += 'r';
    // Setting the region homes the cursor.
    shown.cursorRow = shown.cursorColumn = 1;
    shown.regionTop = firstRow;
    shown.regionBottom = lastRow;
    shown.regionKnown = true;
  }
  if (presenter.linuxConsole) {
    // The Linux console has no SU and SD: index at the region's edge.
    MoveCursor(shown, out, up ? lastRow : firstRow, 1);
    for (int line = 0; line < count; ++line) out += up ? "\x1B" "D" : "\x1B" "M";
  } else {
    // The cursor stays where it is.
    AppendCsi(out, count, up ? 'S' : 'T');
  }
  ScrollImage(shown, up, firstRow, lastRow, count);
}

std::string PresentScreen(Presenter& presenter, const Encoding& encoding) {
  ShownScreen& shown = presenter.shown;
  std::string out(static_cast<size_t>(presenter.pendingBells), '\a');
  // Room for a whole screen of glyphs and colour changes, grown once.
  out.reserve(4 * Cells);
  presenter.pendingBells = 0;
  if (TooSmall(presenter)) {
    if (!shown.noticeShown) out += Notice(presenter);
    shown.noticeShown = true;
    shown.pen = PenDefault;
    shown.cursorRow = shown.cursorColumn = 0;
    shown.visible = 0;
    return out;
  }
  if (shown.clearFirst) {
    if (!shown.regionKnown) out += "\x1B[r";
    shown.regionTop = shown.regionBottom = 0;
    shown.regionKnown = true;
    out += "\x1B[0m\x1B[H\x1B[2J";
    shown.pen = PenDefault;
    shown.cursorRow = shown.cursorColumn = 1;
    shown.clearFirst = false;
  }
  out += shown.pendingScrolls;
  shown.pendingScrolls.clear();
  for (int row = 1; row <= ScreenRows; ++row) PresentRow(shown, encoding, out, row);
  PresentCursor(presenter, out);
  return out;
}
