// The PC text console kept in memory, and the program's own routines on it.
//
// Rows and columns are 1-based, row first. The screen memory holds 25 rows of
// 80 cells; cell (r, c) starts at byte 160 (r - 1) + 2 (c - 1), character byte
// (CP866) first, attribute byte second. An attribute has the foreground in
// bits 0-3, the background in bits 4-6 and blink in bit 7. Routines that take
// an attribute word use its low byte as the cell attribute.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "screen/pc_keys.h"

constexpr int ScreenRows = 25;
constexpr int ScreenColumns = 80;
constexpr int CellBytes = 2;
constexpr int ScreenBytes = CellBytes * ScreenRows * ScreenColumns;

extern uint8_t ScreenMemory[ScreenBytes];

// Byte offset of cell (row, column) in ScreenMemory.
constexpr int CellOffset(int row, int column) { return 160 * (row - 1) + 2 * (column - 1); }

// The cells from one on, in the screen memory or in bytes laid out as it is
// (an image of it), so that a loop over cells names the character and the
// attribute of cell i rather than working out their bytes; Byte is const
// uint8_t for a view that only reads. Cells run on from a row's end into the
// next row.
template <typename Byte>
struct CellView {
  Byte* bytes;
  constexpr Byte& Character(int i = 0) const { return bytes[CellBytes * i]; }
  constexpr Byte& Attr(int i = 0) const { return bytes[CellBytes * i + 1]; }
};

// The screen memory's cells from cell (row, column) on.
inline CellView<uint8_t> CellsAt(int row, int column) { return {ScreenMemory + CellOffset(row, column)}; }

// Cells first to last of row become blanks in attr; all of them lie on the
// screen.
inline void BlankCells(int row, int first, int last, uint8_t attr) {
  const CellView<uint8_t> cells = CellsAt(row, first);
  for (int i = 0; i <= last - first; ++i) {
    cells.Character(i) = ' ';
    cells.Attr(i) = attr;
  }
}

// The low byte of an attribute word is the cell attribute; DrawBox takes its
// high byte as the shadow's, and ScrollRect's function word is the
// movement (high byte) and the count (low byte).
constexpr uint8_t LowByte(int16_t word) { return static_cast<uint8_t>(static_cast<uint16_t>(word) & 0xFF); }
constexpr uint8_t HighByte(int16_t word) { return static_cast<uint8_t>(static_cast<uint16_t>(word) >> 8); }

// ---- Console services ----------------------------------------------------

struct CursorState {
  int16_t row;
  int16_t column;
  bool visible;
  uint8_t startLine;  // shape: first and last scan line of the 8-line cell
  uint8_t stopLine;
};
extern CursorState Cursor;

void PlaceCursor(int16_t row, int16_t column);
void GetCursor(int16_t& row, int16_t& column);
void ShowCursor();
void HideCursor();
void SetCursorShape(uint8_t startLine, uint8_t stopLine);

// The firmware's window scroll: service 06h moves lines up, 07h down, by
// count lines (0 blanks the window); corners are counted from 0. Incoming
// lines are blanks in attr; the cursor stays.
constexpr uint8_t ScrollUpService = 0x06;
constexpr uint8_t ScrollDownService = 0x07;
void ScrollWindow(uint8_t service, uint8_t count, uint8_t attr, uint8_t top, uint8_t left,
                  uint8_t bottom, uint8_t right);

// Every cell becomes a blank in attribute 7.
void ClearScreen();

void SoundBell();

// Keys and pastes wait in the order they came in.
// Begins a wait for a key: drops the keys typed ahead from the front of
// what is waiting, up to the first key that counts or the first paste (or,
// with dropPastes, past every paste). A key is typed ahead when it was read
// before the wait began and is not of the burst of the key taken last (the
// keys read with the key that began the burst, or within 50 ms of it), or
// when it was read during a pause.
void DropKeysTypedAhead(bool dropPastes);
// Takes the next waiting key without waiting; false when none is waiting
// or a paste comes first. Also updates the Shift-state byte for that key.
bool TakeKey(PcKey& key);
// Takes the next waiting paste (text the terminal's paste put in, as CP866
// characters) without waiting; false when none is waiting or a key comes
// first.
bool TakePaste(std::string& text);
// Returns once a key or a paste is waiting. The screen is presented before
// a wait that has to wait.
void WaitForKey();
// The Shift-state byte at 0040:0017: bit 0 right Shift, bit 1 left Shift.
uint8_t ShiftState();

// Waits up to the given time; a key read meanwhile ends the wait early.
// Every key read during the wait is dropped, those that came unread while
// the program worked before it among them; the keys read before stay.
void PauseOrKey(int milliseconds);
// The PC showed its screen memory at once; the terminal is brought up to
// date before each wait. This shows it now, ahead of work that keeps the
// user waiting without a wait for a key.
void ShowScreenNow();

// Bytes of memory the system can still give the program.
uint64_t FreeMemoryBytes();

// The 16-byte inter-application communication area, kept from one run to
// the next until the machine restarts.
constexpr int CommAreaBytes = 16;
void ReadCommArea(uint8_t bytes[CommAreaBytes]);
void WriteCommArea(const uint8_t bytes[CommAreaBytes]);

// Ends the program with the screen's final state left for the shell.
[[noreturn]] void EndProgram(int status);
// Ends the program on a failure nobody catches: terminal restored, one line
// naming the failure on standard error, status 1.
[[noreturn]] void FailProgram(const std::string& report);

// Thrown out of a wait when the console is gone (terminal closed, or a
// terminating signal): the program saves what it must and exits with status.
struct ConsoleGone {
  int status;
};

// ---- Screen rectangles ---------------------------------------------------

// Buffer size for a rectangle of w x h cells: a 4-byte head, then the cells.
int SaveRectSize(int16_t r1, int16_t c1, int16_t r2, int16_t c2);
void SaveRect(int16_t r1, int16_t c1, int16_t r2, int16_t c2, std::string& buffer);
// The rectangle saved into a buffer sized for it.
std::string SavedRect(int16_t r1, int16_t c1, int16_t r2, int16_t c2);
void RestoreRect(int16_t r, int16_t c, const std::string& buffer);
void PaintRect(int16_t r1, int16_t c1, int16_t r2, int16_t c2, int16_t attrWord);
// ScrollRect's function word: 06h moves up, 07h down, by the count in the
// low byte (0 blanks the rectangle); 05h moves left and 00h-04h right.
constexpr int16_t ScrollUp = 0x0600;
constexpr int16_t ScrollDown = 0x0700;
void ScrollRect(int16_t r1, int16_t c1, int16_t r2, int16_t c2, int16_t attr, int16_t function);

// ---- Boxes and coloured text ----------------------------------------------

// Box styles: the tens give the fill (0 filled, 10 filled with a shadow, 20
// frame only), the units the frame set.
constexpr int16_t PlainBox = 0;
constexpr int16_t SingleFrame = 1;
constexpr int16_t DoubleFrame = 2;
constexpr int16_t BlockFrame = 3;
constexpr int16_t ShadowedBox = 10;
constexpr int16_t FrameOnly = 20;
void DrawBox(int16_t r1, int16_t c1, int16_t r2, int16_t c2, int16_t attrWord, int16_t style);
void PutText(std::string_view text, int16_t attrWord);
// In PutMarkedText's text this byte switches between the plain and the
// marking colour and takes no cell; the byte after it is always shown.
constexpr char ColourSwitch = '\xFF';
void PutMarkedText(std::string_view text, int16_t attrWord, int16_t markWord);
// PutText from row, column.
void PutTextAt(int16_t row, int16_t column, std::string_view text, int16_t attrWord);

// ---- Letter case and blanks ------------------------------------------------

// ConvertCase modes.
constexpr int16_t SmallLetters = 0;
constexpr int16_t Capitals = 1;
constexpr int16_t WordCapitals = 2;
void ConvertCase(std::string& text, int16_t mode);
// A byte that letter case changes: a Latin or Russian letter.
bool IsLetter(uint8_t byte);
// One byte as ConvertCase's SmallLetters makes it.
uint8_t SmallLetterOf(uint8_t byte);
// Latin capital Y becomes Cyrillic capital U (93h), as headings show it.
void LatinYToCyrillicU(std::string& text);

// Trimming removes blanks (20h) only.
std::string TrimLeadingBlanks(const std::string& text);
std::string TrimTrailingBlanks(const std::string& text);
std::string TrimBlanks(const std::string& text);

// ---- Files ------------------------------------------------------------------

// What ends a directory's name in a path: on Windows a backslash, and "/"
// as well.
#ifdef _WIN32
inline constexpr char DirectorySeparators[] = "\\/";
#else
inline constexpr char DirectorySeparators[] = "/";
#endif

// Reads until room bytes are in or the file ends, carrying on after short
// reads and interruptions; count tells how many came. False on an error.
bool ReadAll(int descriptor, void* bytes, std::size_t room, std::size_t& count);
// Writes all bytes to a file descriptor, carrying on after short writes and
// interruptions; false on an error.
bool WriteAll(int descriptor, const void* bytes, std::size_t count);

// Appends bytes at the end of the ordinary file at path, created when
// missing, in one write (carried on only after a short one), so that another
// process appending to the same file cannot come between them. Never
// through a symbolic link, never into a file with more than one link (its
// other name may be anyone's file), never waiting on what is no file; false
// on any failure, after which what was written stays.
bool AppendToFile(const std::string& path, std::string_view bytes);
// What became of writing a new file.
enum class NewFile { Written, Exists, CannotCreate, CannotWrite };
// Creates path, which must not exist (nor be a link), and writes bytes into
// it; a file that could not be written whole is removed again. errno tells
// why it failed.
NewFile CreateFileWith(const std::string& path, std::string_view bytes);
// Removes whatever stands at path, a link as a link (what it points at
// stays); true when nothing stands there any more, also when nothing did.
// A directory is not removed; errno tells why.
bool RemoveName(const std::string& path);
// Whether standard output is open: a report written to a closed one is
// lost, and the first file the program opened would take its place.
bool StandardOutputOpen();
