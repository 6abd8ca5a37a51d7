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
// (environment.h). The terminal record owns them; the device's procedures
// (screen/device.h: terminal_device.cpp, device_start.cpp, exit_screen.cpp)
// act on the one terminal the program runs on.
#pragma once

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
