// The tty: taking and giving back the terminal (tty_start_stop.cpp), the
// signals (tty_signals.cpp), and its input and output (tty_input_output.cpp).
#pragma once

#include <termios.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <string>

struct Terminal;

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
// One read of typed bytes into the decoder, the terminal's answers taken out.
void ReadInput(Terminal& terminal);

}  // namespace tty
