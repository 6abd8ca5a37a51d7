// The presenter: brings the terminal in line with the screen memory, sending
// only what changed (screen_presenter.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/screen.h"
#include "screen/terminal/encoding.h"

// What the presenter knows of the terminal's screen: the image it last sent,
// in the screen memory's layout, and the pen, the cursor and the scroll
// region as it left them. Forgotten whole (`shown = {}`) when the terminal
// may have lost or changed its screen: everything is then sent again.
struct ShownScreen {
  uint8_t image[ScreenBytes] = {};
  // Rows are sent whole or not at all: a row of the image is known or not.
  bool rowKnown[ScreenRows + 1] = {};
  int pen = PenUnknown;
  int cursorRow = 0;  // 0: not known
  int cursorColumn = 0;
  int visible = -1;  // the cursor's visibility; -1: not known
  std::string_view shape;  // the shape sequence last sent; empty: not known
  bool clearFirst = true;  // the screen is cleared before anything is drawn
  bool noticeShown = false;
  // The scrolls noted since the last present, and the scroll region the
  // terminal has: rows regionTop to regionBottom, or the whole screen (both
  // 0); not known after the terminal may have changed it.
  std::string pendingScrolls;
  int regionTop = 0;
  int regionBottom = 0;
  bool regionKnown = false;
};

struct Presenter {
  ShownScreen shown;
  // The terminal's size; a terminal that cannot tell it is taken to be the
  // PC's screen.
  int rows = ScreenRows;
  int columns = ScreenColumns;
  bool linuxConsole = false;  // the Linux console's ways
  // Whether the presenter may set the cursor's shape; until it may, the
  // cursor shows in the terminal's own shape.
  bool shapeAllowed = true;
  bool shapeChanged = false;  // a shape was sent since the start
  int pendingBells = 0;
};

// A presenter for a terminal of the given size as the start finds it, of
// whose screen nothing is known but its scroll region, the whole screen.
Presenter PresenterFor(int rows, int columns, bool linuxConsole);
// The terminal changed size, or may have, or lost its screen (resumed after
// a stop): the next present repaints all.
void PresenterResized(Presenter& presenter, int rows, int columns);
// The console scrolled a window of the screen memory (ScrollWindow's
// arguments but the attribute, after the memory changed).
void PresenterScrolled(Presenter& presenter, uint8_t service, uint8_t count, uint8_t top, uint8_t left,
                       uint8_t bottom, uint8_t right);
inline void PresenterBell(Presenter& presenter) { ++presenter.pendingBells; }
// The bytes that bring the terminal in line with ScreenMemory and Cursor,
// the scrolls and bells noted since the last present first. The presenter
// then takes the terminal as showing the screen memory.
std::string PresentScreen(Presenter& presenter, const Encoding& encoding);
