// Save, restore, recolour and scroll rectangles of the screen memory.
//
// A save buffer holds a 4-byte head (width, height, top row and left column
// counted from 0) and then the cells row by row, two bytes each. Callers may
// pass rectangles that reach off the screen or buffers that are too short:
// only the cells that lie on the screen and inside the buffer are copied, so
// nothing is ever written outside either.
#include <algorithm>
#include <cstring>

#include "screen/screen.h"

namespace {

struct Span {
  int first;
  int last;  // inclusive; first > last when empty
};

Span ClipRows(int r1, int r2) { return {std::max(r1, 1), std::min(r2, ScreenRows)}; }
Span ClipColumns(int c1, int c2) { return {std::max(c1, 1), std::min(c2, ScreenColumns)}; }

void MoveCells(int row, int from, int to, int count) {
  std::memmove(CellsAt(row, to).bytes, CellsAt(row, from).bytes, static_cast<std::size_t>(CellBytes * count));
}

// Moves the cells of each row of the (clipped) rectangle n columns sideways:
// left when toLeft, else right; the cells that come in are blanks.
void ShiftColumns(Span rows, Span columns, int n, uint8_t attr, bool toLeft) {
  const int width = columns.last - columns.first + 1;
  const int moved = std::min(n, width);
  for (int row = rows.first; row <= rows.last; ++row) {
    if (toLeft) {
      MoveCells(row, columns.first + moved, columns.first, width - moved);
      BlankCells(row, columns.last - moved + 1, columns.last, attr);
    } else {
      MoveCells(row, columns.first, columns.first + moved, width - moved);
      BlankCells(row, columns.first, columns.first + moved - 1, attr);
    }
  }
}

}  // namespace

int SaveRectSize(int16_t r1, int16_t c1, int16_t r2, int16_t c2) {
  const int width = std::max(c2 - c1 + 1, 0);
  const int height = std::max(r2 - r1 + 1, 0);
  return 4 + CellBytes * width * height;
}

void SaveRect(int16_t r1, int16_t c1, int16_t r2, int16_t c2, std::string& buffer) {
  // A rectangle reaching off the screen is saved as its part on the screen,
  // so that the head describes exactly the cells that follow it.
  const Span rows = ClipRows(r1, r2);
  const Span columns = ClipColumns(c1, c2);
  const int width = std::max(columns.last - columns.first + 1, 0);
  const int height = std::max(rows.last - rows.first + 1, 0);
  const uint8_t head[4] = {static_cast<uint8_t>(width), static_cast<uint8_t>(height),
                           static_cast<uint8_t>(std::clamp(rows.first, 1, ScreenRows) - 1),
                           static_cast<uint8_t>(std::clamp(columns.first, 1, ScreenColumns) - 1)};
  const std::size_t size = buffer.size();
  for (std::size_t i = 0; i < 4 && i < size; ++i) buffer[i] = static_cast<char>(head[i]);
  std::size_t at = 4;
  for (int row = rows.first; row <= rows.last && at < size; ++row) {
    const std::size_t count = std::min(static_cast<std::size_t>(CellBytes * width), size - at);
    std::memcpy(&buffer[at], CellsAt(row, columns.first).bytes, count);
    at += count;
  }
}

std::string SavedRect(int16_t r1, int16_t c1, int16_t r2, int16_t c2) {
  std::string buffer(static_cast<std::size_t>(SaveRectSize(r1, c1, r2, c2)), ' ');
  SaveRect(r1, c1, r2, c2, buffer);
  return buffer;
}

void RestoreRect(int16_t r, int16_t c, const std::string& buffer) {
  if (buffer.size() < 4) return;
  const auto headByte = [&buffer](int i) { return static_cast<uint8_t>(buffer[static_cast<std::size_t>(i)]); };
  const int width = headByte(0);
  const int height = headByte(1);
  const int top = r == 0 ? headByte(2) + 1 : r;
  const int left = r == 0 ? headByte(3) + 1 : c;
  const Span columns = ClipColumns(left, left + width - 1);
  if (columns.first > columns.last) return;
  const std::size_t rowBytes = static_cast<std::size_t>(CellBytes * width);
  const std::size_t skipped = static_cast<std::size_t>(CellBytes * (columns.first - left));
  for (int i = 0; i < height; ++i) {
    const int row = top + i;
    if (row < 1) continue;
    if (row > ScreenRows) break;
    const std::size_t from = 4 + rowBytes * static_cast<std::size_t>(i) + skipped;
    if (from >= buffer.size()) break;
    const std::size_t count =
        std::min(static_cast<std::size_t>(CellBytes * (columns.last - columns.first + 1)), buffer.size() - from);
    std::memcpy(CellsAt(row, columns.first).bytes, &buffer[from], count);
  }
}

void PaintRect(int16_t r1, int16_t c1, int16_t r2, int16_t c2, int16_t attrWord) {
  const uint8_t attr = LowByte(attrWord);
  const uint8_t half = HighByte(attrWord);
  const Span rows = ClipRows(r1, r2);
  const Span columns = ClipColumns(c1, c2);
  for (int row = rows.first; row <= rows.last; ++row) {
    const CellView<uint8_t> cells = CellsAt(row, columns.first);
    for (int i = 0; i <= columns.last - columns.first; ++i) {
      uint8_t& cell = cells.Attr(i);
      if (half == 0)
        cell = attr;
      else if (half == 1)
        cell = static_cast<uint8_t>((cell & 0x0F) | (attr & 0xF0));
      else
        cell = static_cast<uint8_t>((cell & 0xF0) | (attr & 0x0F));
    }
  }
}

void ScrollRect(int16_t r1, int16_t c1, int16_t r2, int16_t c2, int16_t attr, int16_t function) {
  const uint8_t movement = HighByte(function);
  const uint8_t count = LowByte(function);
  const Span rows = ClipRows(r1, r2);
  const Span columns = ClipColumns(c1, c2);
  if (rows.first > rows.last || columns.first > columns.last) return;
  if (movement == ScrollUpService || movement == ScrollDownService) {
    // Through the console's service, so that the device can scroll the
    // terminal instead of redrawing every row.
    ScrollWindow(movement, count, LowByte(attr), static_cast<uint8_t>(rows.first - 1),
                 static_cast<uint8_t>(columns.first - 1), static_cast<uint8_t>(rows.last - 1),
                 static_cast<uint8_t>(columns.last - 1));
  } else if (movement == 5) {
    ShiftColumns(rows, columns, count, LowByte(attr), true);
  } else if (movement <= 4) {
    ShiftColumns(rows, columns, count, LowByte(attr), false);
  }
}
