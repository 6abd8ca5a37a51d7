// The Windows console that stands in for the PC console: the only code that
// speaks to the console (its input records, its screen buffer, its control
// events), on the classic console API, which conhost, Windows Terminal and
// wine all carry.
//
// Its parts, one file each: the keys, which turn a batch of input records
// into PC keys or one paste (pure, console_keys.cpp); the presenter, which
// brings the console's window in line with the screen memory, sending each
// changed row's changed span (console_output.cpp); the start and the ways
// out (console_start_stop.cpp); and the device on top, with its waits
// (console_device.cpp). Each part keeps its state in one record of its own.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "screen/screen.h"

// ---- Keys -------------------------------------------------------------------

// A key as the PC keyboard delivers it, with the Shift-state bits, and the
// read it came in: its time (milliseconds of a steady clock) and the read's
// number, so that keys read together can be told from keys typed ahead.
struct ConsoleKey {
  PcKey key{};
  uint8_t shiftState = 0;
  int64_t readMs = 0;
  uint64_t batch = 0;
};

// The PC key of a key event; false for an event that gives none (a key
// released, a modifier alone, a character CP866 lacks, Ctrl+Z). Alt counts
// before Ctrl and Ctrl before Shift; AltGr (right Alt with left Ctrl) is no
// modifier; an event without a scan code (a character typed through the
// terminal under wine, Cyrillic among them) is found from its character.
bool KeyOfEvent(const KEY_EVENT_RECORD& event, PcKey& key, uint8_t& shiftState);

// A paste, which the console does not mark: two or more typed characters
// read in one batch, with no other key among them. Its text in CP866, CR,
// LF and Tab as blanks, other controls and the characters CP866 lacks
// dropped, no more than this many bytes.
constexpr size_t LongestPaste = 4096;

// What one batch of input records brings.
struct ConsoleBatch {
  std::vector<ConsoleKey> keys;
  std::string paste;
  bool isPaste = false;
  bool resized = false;  // a WINDOW_BUFFER_SIZE_EVENT came
};
// Sorts the records read in one batch, read at readMs as the batch-th read.
ConsoleBatch SortBatch(const INPUT_RECORD* records, size_t count, int64_t readMs, uint64_t batch);

// A paste, with the read it came in.
struct ConsolePaste {
  std::string text;
  int64_t readMs = 0;
  uint64_t batch = 0;
};

// The keys and pastes read and not yet taken, each in the order they came;
// a batch brings keys or a paste, never both, so that the batch numbers
// tell the order of the two.
struct ConsoleInput {
  std::deque<ConsoleKey> keys;
  std::deque<ConsolePaste> pastes;
  uint64_t batches = 0;
};
extern ConsoleInput Input;

// What the input trace says of a record as the console gave it, after
// "read": a key event's virtual key, scan code, character (UTF-16) and
// control state in hexadecimal ("key down vk 70 scan 3b char 0000 state
// 0000"), its repeat count when above 1; a window size, focus, menu or mouse
// event by its kind.
std::string RecordTrace(const INPUT_RECORD& record);

// ---- Presenter --------------------------------------------------------------

// A changed span of a row: columns first to last (1-based), inclusive.
struct RowSpan {
  int row;
  int first;
  int last;
};

// What the presenter knows of the console's window: where its top left is,
// its size, what it last sent there, the cursor as last set.
struct ConsolePresenter {
  uint8_t sent[ScreenBytes] = {};
  bool rowKnown[ScreenRows] = {};
  SHORT left = 0;
  SHORT top = 0;
  int rows = ScreenRows;
  int columns = ScreenColumns;
  bool clearFirst = true;  // the whole window blanked before the next present
  bool noticeShown = false;
  int cursorRow = 0;  // 0: not known
  int cursorColumn = 0;
  int shownVisible = -1;  // -1: not known
  DWORD shownSize = 0;
  int pendingBells = 0;
};

// The spans of ScreenMemory that differ from what the presenter sent: each
// changed row from its first changed cell to its last, a row not known whole.
std::vector<RowSpan> ChangedSpans(const ConsolePresenter& presenter);
// The console's cells of a span of the screen memory: every byte through the
// CP866 glyph table (never a control character), the attribute as it is,
// its blink bit showing as a bright background as on a Windows console.
void SpanCells(const RowSpan& span, std::vector<CHAR_INFO>& cells);
// The cursor's size in per cent of the cell for the screen's cursor shape:
// a block or an underline, as the terminal shows it.
DWORD CursorSize(const CursorState& cursor);

// A window of the given place and size; the next present repaints all.
void ResetPresenter(ConsolePresenter& presenter, SHORT left, SHORT top, int rows, int columns);
// Brings the window in line with ScreenMemory and Cursor; false when the
// console refuses a write (it is gone).
bool PresentConsole(ConsolePresenter& presenter, HANDLE output);

// ---- The start and the ways out ---------------------------------------------

// The console as the start found it, and the program's hold on it.
struct ConsoleHold {
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE output = INVALID_HANDLE_VALUE;
  DWORD inputMode = 0;
  CONSOLE_CURSOR_INFO cursorInfo{};
  COORD cursorPosition{};
  SMALL_RECT window{};
  // The user's screen in the window, given back on every way out but the
  // exit screen.
  std::vector<CHAR_INFO> windowCells;
  bool held = false;
  // The status of the ConsoleGone the program got; 0 while it holds the
  // console.
  int lostStatus = 0;
};
extern ConsoleHold Hold;
extern ConsolePresenter Presenter;

// Set by the control handler (Ctrl+Break, the window closed, log-off or
// shut-down), watched by every wait.
extern HANDLE ControlEvent;

// Reads the window's place and size again; the next present repaints all.
void ReadWindow();
// The one way out: the user's screen back (or, for the exit screen, the
// window cleared and the screen memory's rows left in it with the cursor at
// the model's), then the cursor and the input mode as the start found them.
// Does nothing when the console is not held.
void GiveBackConsole(bool exitScreen);
// Gives the console back and throws ConsoleGone{status}.
[[noreturn]] void LoseConsole(int status);
// Throws ConsoleGone when the program has already lost the console.
void CheckConsoleKept();
// The status of the way out that the control events take: as SIGTERM's on
// Linux.
constexpr int ControlStatus = 128 + 15;

int64_t SteadyMilliseconds();
