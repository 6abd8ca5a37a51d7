// The tty: taking and giving back the terminal (tty_start_stop.cpp), the
// signals (tty_signals.cpp), and its input and output (tty_input_output.cpp).
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <string>

struct Terminal;

// Takes the terminal for the program: the character set and the colours as
// the environment gives them, raw mode, the alternate screen, no auto-wrap,
// the signal handlers. When standard input or output is not a terminal,
// says so on standard error and ends the program with status 1, the
// terminal untouched.
void StartTerminal(Terminal& terminal);
// The one way out: SGR 0, auto-wrap, cursor shape and visibility back, the
// alternate screen left, then normalScreen written, then the saved termios.
// Does nothing when the terminal is not held.
void LeaveTerminal(Terminal& terminal, const std::string& normalScreen);
// Throws ConsoleGone when the program has already lost the terminal.
void CheckTerminalKept(const Terminal& terminal);
// Writes all bytes to the terminal; when that fails the terminal is gone:
// restores what it can and throws ConsoleGone{1}.
void WriteTerminal(Terminal& terminal, const std::string& bytes);
// Presents the screen memory.
void PresentNow(Terminal& terminal);
// Waits up to timeoutMs (-1: without limit, 0: not at all) for typed bytes or
// a signal, feeds what was typed to the decoder and acts on the signals.
// Throws ConsoleGone when the terminal goes away or a signal ends the program.
void AwaitTerminal(Terminal& terminal, int timeoutMs);
int64_t SteadyMilliseconds();
// Ctrl+Z: the program stops as for SIGTSTP, sent to its process group as
// the terminal's own Ctrl+Z would be, where a job-control shell can resume
// it; where none can, it only rings the bell.
void StopKeyPressed(Terminal& terminal);
// No process of the group has a parent in another group of the same
// session: no job-control shell waits for it, and a stop would be for good.
bool ProcessGroupOrphaned();

// The tty's own state.
struct Tty {
  // The status of the ConsoleGone the program got; 0 while it has the
  // terminal.
  int lostStatus = 0;
  // The start's probe of the character set is out and not yet answered.
  bool charsetAsked = false;
  // Nothing is drawn while the start waits for the probe's answer.
  bool drawingHeld = false;
  // When the start asked the terminal for its modes.
  int64_t queriesSentMs = 0;
};

namespace tty {

// What the signal handlers reach, and nothing else: made ready beforehand,
// as a handler may only read what is ready and write(2) it.
struct HandlerData {
  // True while the program has the terminal.
  volatile std::sig_atomic_t held = false;
  termios savedModes{};
  // The handlers write each signal's number into it; the waits read it.
  int signalPipe[2] = {-1, -1};
  // What a fault's handler writes to give the terminal back, made again
  // whenever the restore bytes change.
  char faultRestore[256] = {};
  size_t faultRestoreLength = 0;
};
extern HandlerData Handlers;

// ---- What the tty's files share

// ---- tty_start_stop.cpp
// The probe's answer: selects the set it tells; true when that changed the
// set, and the whole screen is to be drawn again.
bool CharsetAnswered(Terminal& terminal, int column);
// From the background the terminal stops the program before raw mode is set,
// until it is brought to the foreground.
void EnterRawModeInTheForeground();
// The alternate screen, auto-wrap off, mouse tracking off, the modes held.
void TakeScreen(Terminal& terminal);
// Repaints everything at the terminal's size as it is now.
void Repaint(Terminal& terminal);
// What puts the terminal's screen and modes back as the start found them.
std::string RestoreBytes(const Terminal& terminal);
// The one routine that puts the terminal back, from any process group.
void GiveBackFromAnyGroup(Terminal& terminal, const std::string& normalScreen);
// Gives the terminal back and throws ConsoleGone{status}.
[[noreturn]] void Lose(Terminal& terminal, int status);

// ---- tty_signals.cpp
void InstallSignalHandlers();
// Only where the sanitizers do not report the faults themselves.
void InstallFaultHandlers();
// The restore bytes changed: the fault handlers' copy follows.
void KeepFaultRestore(const Terminal& terminal);
// Reads the signals recorded since the last look and acts on them.
void ActOnSignals(Terminal& terminal);

// ---- tty_input_output.cpp
// The one loop that writes to the terminal: all bytes, after short writes
// and interruptions. A terminal that someone made non-blocking is waited on
// while it takes no more: without limit for limitMs -1, else for limitMs in
// all. False when a write fails or the time runs out.
bool WriteToTerminal(const std::string& bytes, int limitMs);
// One read(2) of what the terminal sent, which the trace shows.
ssize_t ReadTerminal(uint8_t* bytes, size_t room);
// One read of typed bytes into the decoder, the terminal's answers taken out.
void ReadInput(Terminal& terminal);

}  // namespace tty
