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

void Browse(LineList& lines, int16_t mode, int16_t& selection, CommandCode& command);
// F7 of the browser: true when a match moved BrowseState (a full redraw is
// due), false when the position and the screen are as before.
bool SearchString(const LineList& lines, int16_t mode, int16_t count, int16_t rowsUsed);
