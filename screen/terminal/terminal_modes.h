// The terminal's modes that the program sets while it runs, and the cursor
// shape, each given back as the program found it (terminal_modes.cpp).
#pragma once

#include <string>
#include <string_view>

#include "screen/terminal/key_decoder.h"

// What TERM tells of the terminal.
struct TerminalKind {
  bool xterm;  // TERM begins with "xterm"
  bool linuxConsole;
  // TERM begins with "screen": GNU screen answers no cursor-shape query and
  // shows its body as text.
  bool gnuScreen;
};
TerminalKind KindOfTerminal(const char* term);

// A mode the program sets while it runs.
struct HeldMode {
  int number;
  bool onlyOnXterm;  // set without an answer only where TERM names xterm
  bool answered;
  bool set;       // the program has set it
  bool giveBack;  // reset it on the way out
};

struct TerminalModes {
  TerminalKind kind{};
  HeldMode modes[3] = {
      {2004, false, false, false, false},  // bracketed paste: a paste arrives marked
      {1007, true, false, false, false},   // alternate scroll: xterm's wheel sends arrows
      {1036, true, false, false, false},   // meta sends ESC: xterm's Alt+x as ESC x
  };
  // The modes no answer told of are set (the device attributes came, or
  // the program waited for a key).
  bool settled = false;
  // Every report asked for has come (the device attributes did).
  bool complete = false;
  // The terminal told its cursor shape: the parameter of ESC [ Ps SP q.
  bool shapeKnown = false;
  std::string shape;
};

// Starts over for a terminal; the bytes that start it, in the order that
// makes the answers count: the mode and cursor-shape queries on the normal
// screen (kitty tells the shape of the screen that is active), the
// alternate screen taken, the probe (empty: none), then the primary device
// attributes, which every terminal answers after the others.
std::string StartTerminalModes(TerminalModes& modes, const TerminalKind& kind, std::string_view probe);
// The alternate screen, auto-wrap off, mouse tracking and focus reports
// off (a program before us may have left them on: their reports would
// arrive as keys), and the modes the program holds set again.
std::string ScreenTaken(const TerminalModes& modes);
// A report came in; the bytes to send now.
std::string TerminalReported(TerminalModes& modes, const TerminalReport& report);
// The program waits for a key: the modes no report told of yet are set as
// for a terminal that never answers. The bytes to send now.
std::string SettleTerminalModes(TerminalModes& modes);
// The bytes that set the modes again after a stop.
std::string TerminalModesAgain(const TerminalModes& modes);
// The bytes that give the terminal back as the start found it: the scroll
// region, the pen and auto-wrap reset, the modes given back, the cursor
// shown, the normal screen, and then, on it, the cursor shape when the
// program changed it.
std::string TerminalGivenBack(const TerminalModes& modes, bool cursorShapeChanged);
// Whether the way out can put back a cursor shape the program changes: the
// terminal told its shape, or it is the Linux console with its own default.
// Elsewhere (st, Alacritty and Konsole cannot tell a shape the user set)
// the program leaves the shape alone.
bool CursorShapeCanBeGivenBack(const TerminalModes& modes);
