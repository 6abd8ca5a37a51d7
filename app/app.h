// Start-up, the main loop, the exit screen and the search-text memo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "viewer/viewer.h"

extern std::string SearchText;
extern BrowsePosition savedContentsState;
extern int16_t selectedEntry;

// The document's file name, in the program's directory.
extern const std::string DocumentName;
// The longest section title shown whole; a longer one is cut.
constexpr std::size_t LongestTitle = 70;

// The title line and the credit line of the exit screen and the help window.
extern const std::string TitleLine;
extern const std::string CreditLine;

// Start-up and the main loop; never returns.
[[noreturn]] void RunViewer();
// The main loop alone, on a loaded document; never returns.
[[noreturn]] void RunMainLoop();
// The frame title of a contents entry: its heading line, trimmed, in
// capitals, cut to 68 characters and "..." when longer than 70.
std::string SectionTitle(int16_t entry);
// Reads the memo into SearchText.
void ReadSearchMemo();
// Stores SearchText in the memo.
void WriteSearchMemo();
[[noreturn]] void QuitProgram();
