// The terminal that stands in for the PC console: the only code that speaks
// to the terminal (termios, escape sequences, the keyboard).
//
// Its parts, each with its state in one record of its own and a header:
// the encodings of output and typed text and the form of the colours
// (encoding.h); the presenter, which turns the screen memory into the bytes
// that bring the terminal in line with it (presenter.h); the key table and
// the key decoder, which turn terminal bytes into PC keys, pastes and the
// terminal's reports (key_decoder.h); the modes the program sets and gives
// back (terminal_modes.h); the tty's start and stop, its signals, and its
// input, output and waits (tty.h); the choices the environment makes
// (environment.h). The terminal record owns them; the console device
// (terminal_device.cpp) and the exit screen act on the one terminal the
// program runs on.
#pragma once

#include <cstdint>
#include <string>

#include "screen/terminal/encoding.h"
#include "screen/terminal/key_decoder.h"
#include "screen/terminal/presenter.h"
#include "screen/terminal/terminal_modes.h"
#include "screen/terminal/tty.h"

struct Terminal {
  Encoding encoding;
  Presenter presenter;
  KeyDecoder decoder;
  TerminalModes modes;
  Tty tty;
};

// The terminal the program runs on.
extern Terminal TheTerminal;

// Takes the terminal for the program: the character set and the colours as
// the environment gives them, raw mode, the alternate screen, no auto-wrap,
// the signal handlers. When standard input or output is not a terminal,
// says so on standard error and ends the program with status 1, the
// terminal untouched.
void StartTerminal(Terminal& terminal);
int64_t SteadyMilliseconds();
// Writes all bytes to the terminal; when that fails the terminal is gone:
// restores what it can and throws ConsoleGone{1}.
void WriteTerminal(Terminal& terminal, const std::string& bytes);
// Presents the screen memory.
void PresentNow(Terminal& terminal);
// Throws ConsoleGone when the program has already lost the terminal.
void CheckTerminalKept(const Terminal& terminal);
// Waits up to timeoutMs (-1: without limit, 0: not at all) for typed bytes or
// a signal, feeds what was typed to the decoder and acts on the signals.
// Throws ConsoleGone when the terminal goes away or a signal ends the program.
void AwaitTerminal(Terminal& terminal, int timeoutMs);
// The one way out: SGR 0, auto-wrap, cursor shape and visibility back, the
// alternate screen left, then normalScreen written, then the saved termios.
// Does nothing when the terminal is not held.
void LeaveTerminal(Terminal& terminal, const std::string& normalScreen);
// Ctrl+Z: the program stops as for SIGTSTP, sent to its process group as
// the terminal's own Ctrl+Z would be, where a job-control shell can resume
// it; where none can, it only rings the bell.
void StopKeyPressed(Terminal& terminal);
// No process of the group has a parent in another group of the same
// session: no job-control shell waits for it, and a stop would be for good.
bool ProcessGroupOrphaned();

// ---- Exit -------------------------------------------------------------------

// The bytes that leave the screen memory's non-blank rows, with their
// colours, on the cleared normal screen and the cursor at the model's cursor.
std::string ExitScreenBytes(const Encoding& encoding);
// A failure report made safe for the terminal: control bytes as \xNN.
std::string EscapedReport(const Encoding& encoding, const std::string& report);
