// A small program on the console routines and the real device (the terminal,
// or on Windows the console), for the end-to-end tests of the device: a
// title row, a text area of numbered lines that Down and Up scroll by one
// row, a box with a shadow and Cyrillic text, a line full of escape
// sequences and other control bytes, and a key bar that names the last
// command. Esc ends it through an exit screen.
#include <string>

using namespace std::string_literals;

#include "dialogs/dialogs.h"
#include "screen/device.h"
#include "screen/screen.h"

namespace {

constexpr int16_t TitleAttr = 48;  // black on cyan
constexpr int16_t TextAttr = 27;   // light cyan on blue
constexpr int16_t BoxAttr = 79;    // white on red
constexpr int16_t BoxShadowedDouble = 12;
constexpr int16_t TextUpOneRow = 0x0601;
constexpr int16_t TextDownOneRow = 0x0701;
constexpr int16_t BlankWindow = 0x0600;
constexpr int16_t BoxTextRow = 7, BoxTextColumn = 33;

// Escape sequences that would retitle the window, write the clipboard, clear
// the screen, colour the text, reset the terminal and leave the alternate
// screen, with CR, LF, BS and BEL among them.
const std::string ControlText =
    "\x1B]0;pwned\x07\x1B]52;c;aGVsbG8=\x07\x1B[2J\x1B[31mred\r\n\x08\x1B" "c\x1B[?1049l\x00\x7F!"s;

int firstLine = 1;  // the number of the line in row 2

void PutAt(int16_t row, int16_t column, const std::string& text, int16_t attr) {
  PlaceCursor(row, column);
  PutText(text, attr);
}

std::string LineText(int number) { return "Line " + std::to_string(number); }

void ShowCommand(CommandCode code) {
  ScrollRect(25, 1, 25, 80, TitleAttr, BlankWindow);
  PutAt(25, 1, "Esc Quit  Down Up Scroll   Command " + std::to_string(code), TitleAttr);
}

void DrawScreen() {
  ClearScreen();
  ScrollRect(1, 1, 1, 80, TitleAttr, BlankWindow);
  PutAt(1, 3, "Console demo", TitleAttr);
  ScrollRect(2, 1, 24, 80, TextAttr, BlankWindow);
  for (int row = 2; row <= 24; ++row)
    PutAt(static_cast<int16_t>(row), 1, LineText(firstLine + row - 2), TextAttr);
  DrawBox(5, 30, 10, 70, BoxAttr, BoxShadowedDouble);
  // "Кириллица" in CP866.
  PutAt(BoxTextRow, BoxTextColumn, "\x8A\xA8\xE0\xA8\xAB\xAB\xA8\xE6\xA0", BoxAttr);
  PutAt(20, 10, ControlText, TextAttr);
  ShowCommand(0);
  PlaceCursor(BoxTextRow, BoxTextColumn);
  SetCursorShape(6, 7);
  ShowCursor();
}

void Scroll(bool up) {
  firstLine += up ? 1 : -1;
  ScrollRect(2, 1, 24, 80, TextAttr, up ? TextUpOneRow : TextDownOneRow);
  if (up)
    PutAt(24, 1, LineText(firstLine + 22), TextAttr);
  else
    PutAt(2, 1, LineText(firstLine), TextAttr);
}

void Quit() {
  ClearScreen();
  PutAt(1, 1, "Console demo ended", 7);
  PlaceCursor(2, 1);
  EndProgram(0);
}

}  // namespace

int main() {
  StartDevice();
  try {
    DrawScreen();
    for (;;) {
      CommandCode code = 0;
      WaitCommand(code);
      if (code == KeyEsc) Quit();
      if (code == KeyDown || code == KeyUp) Scroll(code == KeyDown);
      ShowCommand(code);
      PlaceCursor(BoxTextRow, BoxTextColumn);
    }
  } catch (const ConsoleGone& gone) {
    return gone.status;
  }
}
