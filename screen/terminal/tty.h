// The tty's own state and the steps that its files share: taking and giving
// back the terminal (tty_start_stop.cpp), the signals (tty_signals.cpp), and
// its input and output (tty_input_output.cpp). Nothing outside
// screen/terminal/ includes this.
#pragma once

#include <termios.h>

#include <csignal>
#include <cstdint>
#include <string>

namespace tty {

// True while the program has the terminal; also read by the fault handlers.
extern volatile std::sig_atomic_t held;
extern termios savedModes;
// The signal handlers write each signal's number into it; the waits read it.
extern int signalPipe[2];
// The status of the ConsoleGone the program got; 0 while it has the terminal.
extern int lostStatus;

// ---- tty_start_stop.cpp
// The start's probe of the character set is out and not yet answered.
extern bool charsetAsked;
// Nothing is drawn while the start waits for the probe's answer.
extern bool drawingHeld;
// The probe's answer: selects the set it tells; true when that changed the
// set, and the whole screen is to be drawn again.
bool CharsetAnswered(int column);
// From the background the terminal stops the program before raw mode is set,
// until it is brought to the foreground.
void EnterRawModeInTheForeground();
// The alternate screen, auto-wrap off, mouse tracking off, the modes held.
void TakeScreen();
// Repaints everything at the terminal's size as it is now.
void Repaint();
// What puts the terminal's screen and modes back as the start found them.
std::string RestoreBytes();
// The one routine that puts the terminal back, from any process group.
void GiveBackFromAnyGroup(const std::string& normalScreen);
// Gives the terminal back and throws ConsoleGone{status}.
[[noreturn]] void Lose(int status);

// ---- tty_signals.cpp
void InstallSignalHandlers();
// Only where the sanitizers do not report the faults themselves.
void InstallFaultHandlers();
// The restore bytes changed: the fault handlers' copy follows.
void KeepFaultRestore();
// Reads the signals recorded since the last look and acts on them.
void ActOnSignals();

// ---- tty_input_output.cpp
// One read of typed bytes into the decoder, the terminal's answers taken out.
void ReadInput();

}  // namespace tty
