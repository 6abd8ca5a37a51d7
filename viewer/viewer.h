// The text browser and its string search.
#pragma once

#include <cstdint>

#include "dialogs/dialogs.h"
#include "document/document.h"

// The browser's position; top = 0 asks for the initial position.
struct BrowsePosition {
  int16_t top;
  int16_t bottom;
  int16_t row;
  int16_t col;
};
extern BrowsePosition BrowseState;

// Whether the contents row at index may be opened.
bool EntryOpens(int index, const LineRecord& row);

// Shows lines, the contents (ContentsMode) or a section (SectionMode), from
// BrowseState on, and acts on the keys until one ends browsing; command then
// holds its code:
// - KeyEnter, KeySpace or KeyIns: in ContentsMode, the record that opens
//   under the cursor was chosen, and selection holds its index;
// - KeyEsc: Esc (or Alt+X) in either mode, and Backspace in SectionMode;
// - KeyF10: F10 in either mode.
// In SectionMode selection holds the contents index of the section on show,
// whose heading F5's export takes. BrowseState keeps the position.
void Browse(LineList& lines, int16_t mode, int16_t& selection, CommandCode& command);
// F7 of the browser: true when a match moved BrowseState (a full redraw is
// due), false when the position and the screen are as before.
bool SearchString(const LineList& lines, int16_t mode, int16_t count, int16_t rowsUsed);
