// Taking the console and giving it back.
//
// Start: the input mode (no line input, no echo, no processed input, so that
// Ctrl+C is a key, no quick edit, so that the mouse cannot freeze the
// output; window size events on), the control handler, the user's screen in
// the window kept. The program draws in the window of the active screen
// buffer: a second buffer gives nothing back under wine, and in Windows
// Terminal before 1.22 it did not bring the first one back. Every way out
// goes through one routine that puts back what the start changed: the exit
// screen leaves its rows in the window, as on the terminal's normal screen;
// every other way out shows the user's screen as it was.
//
// Ctrl+Break and the window closed (or the user logging off, the machine
// shutting down) end the program as SIGTERM does on Linux: the handler, on a
// thread of its own, only sets an event that every wait watches, and waits
// while the main thread gives the console back, keeps the search text and
// ends the program; returning would end it at once. Windows gives a closed
// window about 5 s.
#include <cstdlib>
#include <exception>
#include <string>

#include "screen/cp866.h"
#include "screen/device.h"
#include "screen/trace.h"
#include "screen/wide_text.h"
#include "screen/windows_calls.h"
#include "screen/windows/console.h"

ConsoleHold Hold;
ConsolePresenter Presenter;
HANDLE ControlEvent = nullptr;

namespace {

constexpr DWORD ProgramInputMode = ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS;
// How long the handler waits for the main thread to end the program; then
// Windows' own handler ends it without the way out.
constexpr DWORD ControlGraceMs = 4500;

BOOL WINAPI OnControl(DWORD type) {
  // Processed input is off, so that Ctrl+C is a key; a CTRL_C_EVENT comes
  // only from elsewhere (under wine, from the terminal's Ctrl+C) and does
  // nothing, as Ctrl+C does nothing in the viewer.
  if (type == CTRL_C_EVENT) return TRUE;
  SetEvent(ControlEvent);
  Sleep(ControlGraceMs);
  return FALSE;
}

void WriteCells(const std::vector<CHAR_INFO>& cells, const SMALL_RECT& window) {
  const SHORT width = static_cast<SHORT>(window.Right - window.Left + 1);
  const SHORT height = static_cast<SHORT>(window.Bottom - window.Top + 1);
  if (width <= 0 || height <= 0 || cells.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    return;
  // Row by row: the console refuses a rectangle of more than about 64 KiB.
  for (SHORT row = 0; row < height; ++row) {
    SMALL_RECT region{window.Left, static_cast<SHORT>(window.Top + row), window.Right,
                      static_cast<SHORT>(window.Top + row)};
    WriteConsoleOutputW(Hold.output, &cells[static_cast<size_t>(row) * static_cast<size_t>(width)],
                        COORD{width, 1}, COORD{0, 0}, &region);
  }
}

std::vector<CHAR_INFO> ReadCells(const SMALL_RECT& window) {
  const SHORT width = static_cast<SHORT>(window.Right - window.Left + 1);
  const SHORT height = static_cast<SHORT>(window.Bottom - window.Top + 1);
  if (width <= 0 || height <= 0) return {};
  std::vector<CHAR_INFO> cells(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (SHORT row = 0; row < height; ++row) {
    SMALL_RECT region{window.Left, static_cast<SHORT>(window.Top + row), window.Right,
                      static_cast<SHORT>(window.Top + row)};
    if (!ReadConsoleOutputW(Hold.output, &cells[static_cast<size_t>(row) * static_cast<size_t>(width)],
                            COORD{width, 1}, COORD{0, 0}, &region))
      return {};
  }
  return cells;
}

void GiveBackUsersScreen() {
  WriteCells(Hold.windowCells, Hold.window);
  SetConsoleCursorPosition(Hold.output, Hold.cursorPosition);
}

// The exit screen: the window blanked, the screen memory's rows at its top
// with their colours, the cursor at the model's; the prompt follows there.
// A window too small for it gets the user's screen back.
void LeaveExitScreen() {
  if (Presenter.rows < ScreenRows || Presenter.columns < ScreenColumns) {
    GiveBackUsersScreen();
    return;
  }
  Presenter.clearFirst = true;
  for (bool& known : Presenter.rowKnown) known = false;
  PresentConsole(Presenter, Hold.output);
  const bool inside = Cursor.row >= 1 && Cursor.row <= ScreenRows && Cursor.column >= 1 &&
                      Cursor.column <= ScreenColumns;
  if (inside)
    SetConsoleCursorPosition(Hold.output, COORD{static_cast<SHORT>(Presenter.left + Cursor.column - 1),
                                                static_cast<SHORT>(Presenter.top + Cursor.row - 1)});
}

void LeaveAtExit() { GiveBackConsole(false); }

[[noreturn]] void LeaveOnTerminate() {
  GiveBackConsole(false);
  std::abort();
}

LONG WINAPI LeaveOnFault(EXCEPTION_POINTERS*) {
  GiveBackConsole(false);
  return EXCEPTION_CONTINUE_SEARCH;
}

// A report for the console or a file: control characters as \xNN, so that
// none reaches the console as a control.
std::string EscapedReport(const std::string& report) {
  static const char Digits[] = "0123456789ABCDEF";
  std::string out;
  for (const char character : report) {
    const auto byte = static_cast<uint8_t>(character);
    if (byte < 0x20 || byte == 0x7F)
      out += std::string("\\x") + Digits[byte >> 4] + Digits[byte & 0x0F];
    else
      out += character;
  }
  return out;
}

void WriteError(const std::string& line) { WriteStandardText(true, line); }

}  // namespace

int64_t SteadyMilliseconds() { return static_cast<int64_t>(GetTickCount64()); }

void ReadWindow() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(Hold.output, &info)) return;
  const SMALL_RECT& window = info.srWindow;
  ResetPresenter(Presenter, window.Left, window.Top, window.Bottom - window.Top + 1,
                 window.Right - window.Left + 1);
}

void StartDevice() {
  StartTrace();
  Hold = {};
  Input = {};
  Hold.input = GetStdHandle(STD_INPUT_HANDLE);
  Hold.output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD outputMode = 0;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleMode(Hold.input, &Hold.inputMode) || !GetConsoleMode(Hold.output, &outputMode) ||
      !GetConsoleScreenBufferInfo(Hold.output, &info)) {
    WriteError("quorval: standard input and output must be a console\n");
    std::exit(1);
  }
  GetConsoleCursorInfo(Hold.output, &Hold.cursorInfo);
  Hold.cursorPosition = info.dwCursorPosition;
  Hold.window = info.srWindow;
  Hold.windowCells = ReadCells(info.srWindow);
  if (ControlEvent == nullptr) ControlEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (ControlEvent == nullptr || !SetConsoleCtrlHandler(OnControl, TRUE)) {
    WriteError("quorval: cannot watch the console's control events\n");
    std::exit(1);
  }
  SetConsoleMode(Hold.input, ProgramInputMode);
  Hold.held = true;
  std::atexit(LeaveAtExit);
  std::set_terminate(LeaveOnTerminate);
  SetUnhandledExceptionFilter(LeaveOnFault);
  ReadWindow();
  if (Tracing()) TraceLine("window " + std::to_string(Presenter.columns) + " x " + std::to_string(Presenter.rows));
}

void GiveBackConsole(bool exitScreen) {
  if (!Hold.held) return;
  Hold.held = false;
  // What it can: the console may be gone already.
  if (exitScreen)
    LeaveExitScreen();
  else
    GiveBackUsersScreen();
  SetConsoleCursorInfo(Hold.output, &Hold.cursorInfo);
  SetConsoleMode(Hold.input, Hold.inputMode);
}

void LoseConsole(int status) {
  // A console refused while it closes: the control event says why.
  if (ControlEvent != nullptr && WaitForSingleObject(ControlEvent, 0) == WAIT_OBJECT_0) status = ControlStatus;
  GiveBackConsole(false);
  Hold.lostStatus = status;
  throw ConsoleGone{status};
}

void CheckConsoleKept() {
  if (!Hold.held) throw ConsoleGone{Hold.lostStatus != 0 ? Hold.lostStatus : 1};
}

void ChooseDeviceCharset() {}

// Reports written to standard output are UTF-8.
std::string DeviceGlyphBytes(uint8_t byte) {
  const char32_t glyph = Cp866Glyph(byte);
  return Utf8OfWide(std::wstring(1, static_cast<wchar_t>(glyph)));
}

void DeviceEnd(int status) {
  GiveBackConsole(true);
  std::exit(status);
}

void DeviceFail(const std::string& report) {
  GiveBackConsole(false);
  WriteError("quorval: " + EscapedReport(report) + "\n");
  std::exit(1);
}
