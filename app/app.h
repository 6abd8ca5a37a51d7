// Start-up, the main loop, the exit screen and the search-text memo.
#pragma once

#include <cstdint>
#include <string>

#include "viewer/viewer.h"

extern std::string SearchText;
extern BrowsePosition savedContentsState;
extern int16_t selectedEntry;

// The title line and the credit line of the exit screen and the help window.
extern const std::string TitleLine;
extern const std::string CreditLine;

// Start-up and the main loop; never returns.
[[noreturn]] void RunViewer();
// Reads the memo into SearchText.
void ReadSearchMemo();
// Stores SearchText in the memo.
void WriteSearchMemo();
[[noreturn]] void QuitProgram();
