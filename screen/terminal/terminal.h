// The terminal that stands in for the PC console: the only code that speaks
// to the terminal (termios, escape sequences, the keyboard).
//
// Its parts, one file each: the CP866 glyphs and the encodings of output and
// typed text; the attribute-to-SGR map; the presenter, which turns the screen
// memory into the bytes that bring the terminal in line with it; the key
// table and the key decoder, which turn terminal bytes into PC keys, pastes
// and the terminal's reports; the modes the program sets and gives back; the
// tty's start and stop, its signals, and its input, output and waits
// (tty_*.cpp); the console device on top of them; the exit screen. The
// glyph table, the presenter, the decoder and the modes are pure and tested
// on their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "screen/cp866.h"
#include "screen/device.h"
#include "screen/pc_keyboard.h"
#include "screen/screen.h"

enum class CharsetChoice;

// Takes the terminal for the program: the character set and the colours as
// the environment gives them, raw mode, the alternate screen, no auto-wrap,
// the signal handlers. When standard input or output is not a terminal,
// says so on standard error and ends the program with status 1, the
// terminal untouched.
void StartTerminal();
// Chooses the character set and the form of the colours from the
// environment; an override with a bad value is a usage error: a message on
// standard error and exit status 2. Returns how the character set was
// chosen: Unnamed when UTF-8 stands for a set no name told.
CharsetChoice ChooseFromEnvironment();

// ---- Glyphs and encodings -------------------------------------------------

// SingleByte: another single-byte set that holds the Russian letters
// (ISO-8859-5, CP1251, KOI8-U, ...), through iconv. EightBit: a terminal
// that showed a two-byte UTF-8 character as two cells, of a set no name
// told: shown in ASCII, never a byte above 7Fh; typed text read as Latin-1.
enum class TerminalEncoding { Utf8, Koi8r, Cp866, SingleByte, Ascii, EightBit };

// The encoding of a character set named UTF-8, KOI8-R or CP866 (IBM866,
// 866), in either case, with or without "-" and "_"; false for other names.
bool NamedEncoding(const std::string& name, TerminalEncoding& encoding);

enum class CharsetChoice { Named, Unnamed, FromLocale, BadOverride };
// The character set for the environment's QUORVAL_CHARSET, else the first
// non-empty of LC_ALL, LC_CTYPE and LANG (null or empty when unset): the set
// that the name names; Unnamed, with UTF-8, for C, POSIX, no name and a name
// without a set; FromLocale where only the loaded locale's codeset can tell.
// BadOverride when QUORVAL_CHARSET holds no valid value.
CharsetChoice ChooseCharset(const char* override, const char* lcAll, const char* lcCtype,
                            const char* lang, TerminalEncoding& encoding);
// Whether the terminal is asked how it shows a two-byte UTF-8 character:
// only where no name told the set, and never on the Linux console, which is
// asked nothing at all.
bool CharsetProbeWanted(CharsetChoice choice, bool linuxConsole);
// The probe: at the first cell, U+00E9 (C3 A9 in UTF-8; neither byte a C1
// control to an 8-bit terminal), the cursor's position asked for, the cell
// cleared again.
std::string CharsetProbe();
// How long the start waits for the probe's answer before it draws anyway.
constexpr int CharsetProbeWaitMs = 300;
// The encoding the probe's answer tells: column 3, two cells for é, is an
// 8-bit terminal; column 2, any other, or 0 for no answer, UTF-8.
TerminalEncoding ProbedEncoding(int reportedColumn);

// Chooses the encoding of what is shown and of what is typed; not
// SingleByte, which needs the name of its set (SelectCodeset). KOI8-R
// becomes ASCII where iconv cannot convert it.
void SelectEncoding(TerminalEncoding encoding);
// Chooses the encoding of a codeset (nl_langinfo(CODESET)): a named one,
// SingleByte for another single-byte set that holds the Russian letters,
// ASCII for any other and for a set iconv cannot open.
void SelectCodeset(const std::string& codeset);
TerminalEncoding SelectedEncoding();
// The bytes that show a CP866 byte in the selected encoding: one cell, a
// visible stand-in where the encoding lacks the glyph, never a control byte.
std::string GlyphBytes(uint8_t byte);
// For the code that looks at every cell of the screen: the glyph shows as a
// blank (its foreground does not show); two bytes show the same glyph.
bool BlankGlyph(uint8_t byte);
bool SameGlyph(uint8_t byte, uint8_t other);
// Appends the glyphs of count cells in the screen memory's layout, from
// `cells` on (each a character byte, then its attribute).
void AppendGlyphs(std::string& out, const uint8_t* cells, size_t count);

enum class TypedCharacter { Complete, Incomplete, Invalid };
// The first character of typed text in the selected encoding; used tells
// how many bytes it took (also for an invalid one).
TypedCharacter DecodeTypedCharacter(const uint8_t* bytes, size_t count, size_t& used,
                                    char32_t& character);

// ---- Colours ----------------------------------------------------------------

// How the terminal is told a colour.
enum class ColourForm {
  Palette,      // palette indices, bright foregrounds as 90-97
  BoldPalette,  // palette indices, bright foregrounds as bold (the Linux console)
  Cube,         // the nearest entries of the 256-colour cube
  TrueColour,   // the PC's own colours, 24 bits
};

// The form for the environment's QUORVAL_COLORS, TERM and COLORTERM (null or
// empty when unset); false when QUORVAL_COLORS holds no valid value.
bool ChooseColourForm(const char* override, const char* term, const char* colourTerm,
                      ColourForm& form);
// The form in which the presenter and the exit screen send colours.
void SelectColourForm(ColourForm form);
ColourForm SelectedColourForm();

// What the terminal's pen is known to hold, besides a PC attribute (0-255).
constexpr int PenUnknown = -1;
constexpr int PenDefault = -2;  // after SGR 0

// The SGR sequence that turns the pen from `from` into the PC attribute
// `to`; empty when nothing changes.
std::string SgrChange(int from, uint8_t to, ColourForm form);
// The same, appended to out.
void AppendSgrChange(std::string& out, int from, uint8_t to, ColourForm form);

// ---- Presenter --------------------------------------------------------------

// Starts over with nothing known of the terminal's screen, which has the
// given size; onLinuxConsole selects the Linux console's ways.
void ResetPresenter(int rows, int columns, bool onLinuxConsole);
// The terminal changed size (or may have): the next present repaints all.
void PresenterResized(int rows, int columns);
// The terminal's screen was lost (resumed after a stop): repaint all.
void ForgetTerminalScreen();
// The console scrolled a window of the screen memory (ScrollWindow's
// arguments but the attribute, after the memory changed).
void PresenterScrolled(uint8_t service, uint8_t count, uint8_t top, uint8_t left, uint8_t bottom,
                       uint8_t right);
void PresenterBell();
// The bytes that bring the terminal in line with ScreenMemory and Cursor,
// the scrolls and bells noted since the last present first. The presenter
// then takes the terminal as showing the screen memory.
std::string PresentScreen();
// The presenter has set the cursor's shape since the reset.
bool PresenterChangedCursorShape();
// Whether the presenter may set the cursor's shape; until it may, the
// cursor shows in the terminal's own shape.
void PresenterMayShapeCursor(bool allowed);

// ---- Keys -------------------------------------------------------------------

// A key as the PC keyboard delivers it, with the Shift-state bits.
struct TerminalKey {
  PcKey key;
  uint8_t shiftState;
};

// Modifier bits as xterm counts them (its parameter minus 1).
constexpr unsigned ShiftModifier = 1;
constexpr unsigned AltModifier = 2;
constexpr unsigned ControlModifier = 4;

// The key that an input sequence (ESC [ ..., ESC O ...) names, given in its
// plain form (modifier parameters removed) with the modifiers it carried.
bool SequenceKey(const std::string& plainSequence, unsigned modifiers, TerminalKey& key);
// Alt held with a typed character (CP866): the PC's Alt scan code of its key.
bool AltCharacterKey(uint8_t character, TerminalKey& key);
// Ctrl held with a typed character (CP866): a letter, Latin or on a Latin
// letter's key of the Russian layout, gives its control character.
bool ControlCharacterKey(uint8_t character, TerminalKey& key);
// A typed character or control byte (CP866) as a key.
TerminalKey CharacterKey(uint8_t character);

// A lone Esc becomes the Esc key after this long with nothing after it.
constexpr int EscapeTimeoutMs = 100;

// A paste (between ESC [ 200 ~ and ESC [ 201 ~) whose end never comes ends
// once none of its bytes came for this long; what comes after this many
// bytes is dropped.
constexpr int PasteTimeoutMs = 1000;
constexpr size_t LongestPaste = 4096;

// What a terminal tells of itself in answer to a query.
struct TerminalReport {
  enum Kind { ModeState, CursorShape, CursorPosition, DeviceAttributes } kind;
  int mode;           // ModeState (DECRPM): the DEC private mode
  int state;          // and its state: 0 unknown, 1 set, 2 reset, 3 and 4 for good
  bool shapeKnown;    // CursorShape (DECRQSS): false when it could not tell
  std::string shape;  // the parameter of ESC [ Ps SP q
  int column;         // CursorPosition (CPR) on the first row: the column
};

// The decoder: fed the bytes of each read with the time of the read in
// milliseconds (any steady clock), it gives whole keys and whole pastes (in
// CP866), in the order they came and each with the read its first byte came
// in (the reads counted from the reset), and the terminal's reports. An
// incomplete trailing sequence is kept for the next read; unknown sequences
// and strings are swallowed whole. Reports come only between
// ExpectTerminalAnswers and the answer to the device attributes: anything
// typed could look like one.
void ResetKeyDecoder();
// The start's queries went out: their answers count until the device
// attributes' answer, which every terminal sends after the others. After it
// answers are dropped as unknown sequences are, and ESC [ 1 ; N R, a
// cursor position inside the fence, is xterm's F3 with modifiers again.
void ExpectTerminalAnswers();
void FeedKeyBytes(const uint8_t* bytes, size_t count, int64_t nowMs);
uint64_t DecodedReads();
// The next key, or the next paste, when it comes before anything else.
bool TakeDecodedKey(TerminalKey& key, InputArrival& arrival, int64_t nowMs);
// The next key, when it comes before anything else, without taking it.
bool PeekDecodedKey(TerminalKey& key, int64_t nowMs);
bool TakeDecodedPaste(std::string& text, InputArrival& arrival, int64_t nowMs);
// A key, or a paste, waits somewhere among what came.
bool DecodedKeyWaiting(int64_t nowMs);
bool DecodedPasteWaiting(int64_t nowMs);
// A key that came in a read after the given one is waiting.
bool DecodedKeyReadAfter(uint64_t read, int64_t nowMs);
bool TakeTerminalReport(TerminalReport& report);
// Milliseconds until the bytes held become a key by timing out, or a paste
// under way ends by timing out; -1 when no time matters.
int KeyDecoderTimeout(int64_t nowMs);

// ---- Modes ------------------------------------------------------------------

// What TERM tells of the terminal.
struct TerminalKind {
  bool xterm;  // TERM begins with "xterm"
  bool linuxConsole;
  // TERM begins with "screen": GNU screen answers no cursor-shape query and
  // shows its body as text.
  bool gnuScreen;
};
TerminalKind KindOfTerminal(const char* term);

// The modes the program sets while it runs (bracketed paste, alternate
// scroll, meta sends ESC) and the cursor shape, each given back as found.
// Starts over for a terminal; the bytes that start it, in the order that
// makes the answers count: the mode and cursor-shape queries on the normal
// screen (kitty tells the shape of the screen that is active), the
// alternate screen taken, the probe (empty: none), then the primary device
// attributes, which every terminal answers after the others.
std::string StartTerminalModes(const TerminalKind& kind, const std::string& probe);
// The alternate screen, auto-wrap off, mouse tracking and focus reports
// off (a program before us may have left them on: their reports would
// arrive as keys), and the modes the program holds set again.
std::string ScreenTaken();
// A report came in; the bytes to send now.
std::string TerminalReported(const TerminalReport& report);
// The program waits for a key: the modes no report told of yet are set as
// for a terminal that never answers. The bytes to send now.
std::string SettleTerminalModes();
// Every report asked for has come (the device attributes did).
bool TerminalReportsComplete();
// The bytes that set the modes again after a stop.
std::string TerminalModesAgain();
// The bytes that give the terminal back as the start found it: the scroll
// region, the pen and auto-wrap reset, the modes given back, the cursor
// shown, the normal screen, and then, on it, the cursor shape when the
// program changed it.
std::string TerminalGivenBack(bool cursorShapeChanged);
// Whether the way out can put back a cursor shape the program changes: the
// terminal told its shape, or it is the Linux console with its own default.
// Elsewhere (st, Alacritty and Konsole cannot tell a shape the user set)
// the program leaves the shape alone.
bool CursorShapeCanBeGivenBack();

// ---- The tty ----------------------------------------------------------------

int64_t SteadyMilliseconds();
// Writes all bytes to the terminal; when that fails the terminal is gone:
// restores what it can and throws ConsoleGone{1}.
void WriteTerminal(const std::string& bytes);
// Presents the screen memory.
void PresentNow();
// Throws ConsoleGone when the program has already lost the terminal.
void CheckTerminalKept();
// Waits up to timeoutMs (-1: without limit, 0: not at all) for typed bytes or
// a signal, feeds what was typed to the decoder and acts on the signals.
// Throws ConsoleGone when the terminal goes away or a signal ends the program.
void AwaitTerminal(int timeoutMs);
// The one way out: SGR 0, auto-wrap, cursor shape and visibility back, the
// alternate screen left, then normalScreen written, then the saved termios.
// Does nothing when the terminal is not held.
void LeaveTerminal(const std::string& normalScreen);
bool TerminalHeld();
// Ctrl+Z: the program stops as for SIGTSTP, sent to its process group as
// the terminal's own Ctrl+Z would be, where a job-control shell can resume
// it; where none can, it only rings the bell.
void StopKeyPressed();
// No process of the group has a parent in another group of the same
// session: no job-control shell waits for it, and a stop would be for good.
bool ProcessGroupOrphaned();

// ---- Exit -------------------------------------------------------------------

// The bytes that leave the screen memory's non-blank rows, with their
// colours, on the cleared normal screen and the cursor at the model's cursor.
std::string ExitScreenBytes();
// A failure report made safe for the terminal: control bytes as \xNN.
std::string EscapedReport(const std::string& report);
