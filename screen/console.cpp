// The console services on the in-memory screen; the device presents the
// memory and supplies the keys (key_bursts.cpp takes them).
#include <cstring>

#include "screen/device.h"
#include "screen/screen.h"

uint8_t ScreenMemory[ScreenBytes];
CursorState Cursor{1, 1, false, 6, 7};

namespace {

// Both end columns are included, hence the + 1.
void CopyRow(int fromRow, int toRow, int left, int right) {
  std::memmove(CellsAt(toRow, left).bytes, CellsAt(fromRow, left).bytes,
               static_cast<std::size_t>(CellBytes * (right - left + 1)));
}

}  // namespace

void PlaceCursor(int16_t row, int16_t column) {
  Cursor.row = row;
  Cursor.column = column;
}

void GetCursor(int16_t& row, int16_t& column) {
  row = Cursor.row;
  column = Cursor.column;
}

void ShowCursor() { Cursor.visible = true; }
void HideCursor() { Cursor.visible = false; }

void SetCursorShape(uint8_t startLine, uint8_t stopLine) {
  Cursor.startLine = startLine;
  Cursor.stopLine = stopLine;
}

// The window's corners count from 0 and are both included, while the screen memory counts from 1:
// top 2 and bottom 6 become rows 3 to 7.
void ScrollWindow(uint8_t service, uint8_t count, uint8_t attr, uint8_t top, uint8_t left,
                  uint8_t bottom, uint8_t right) {
  // The firmware clamps the window to the screen; so do we.
  const int r1 = top + 1, c1 = left + 1;
  const int r2 = bottom + 1 > ScreenRows ? ScreenRows : bottom + 1;
  const int c2 = right + 1 > ScreenColumns ? ScreenColumns : right + 1;
  if (r1 > r2 || c1 > c2) return;
  const int height = r2 - r1 + 1;
  // A count of 0, or one above the height, blanks the whole window, and no row is copied.
  const int lines = (count == 0 || count > height) ? height : count;
  if (service == ScrollUpService) {
    // Goes downwards, so that each row is read before it is overwritten: with rows 3 to 7 and 2
    // lines, rows 5 to 7 move to 3 to 5, then 6 and 7 are blanked.
    for (int row = r1; row + lines <= r2; ++row) CopyRow(row + lines, row, c1, c2);
    for (int row = r2 - lines + 1; row <= r2; ++row) BlankCells(row, c1, c2, attr);
  } else if (service == ScrollDownService) {
    // Goes upwards for the same reason: row 5 moves to 7 before 3 moves to 5.
    for (int row = r2; row - lines >= r1; --row) CopyRow(row - lines, row, c1, c2);
    for (int row = r1; row < r1 + lines; ++row) BlankCells(row, c1, c2, attr);
  } else {
    return;
  }
  // The device gets the arguments as they came, neither clamped nor counted from 1.
  DeviceScrolled(service, count, attr, top, left, bottom, right);
}

void ClearScreen() {
  for (int row = 1; row <= ScreenRows; ++row) BlankCells(row, 1, ScreenColumns, 7);
}

void SoundBell() { DeviceBell(); }

void ShowScreenNow() { DeviceShow(); }

uint64_t FreeMemoryBytes() { return DeviceFreeMemory(); }

void EndProgram(int status) { DeviceEnd(status); }

void FailProgram(const std::string& report) { DeviceFail(report); }
