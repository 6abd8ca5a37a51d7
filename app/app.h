// Start-up, the main loop and the exit screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "document/document.h"

// The document's file name, in the program's directory.
inline const std::string DocumentName = "k73qv.txt";
// The longest section title shown whole; a longer one is cut.
constexpr std::size_t LongestTitle = 70;

// Start-up and the main loop; never returns.
[[noreturn]] void RunViewer();
// The viewer until the console goes away under it (a terminating signal,
// the terminal closed): then, the terminal already restored, the search
// text is kept for the next run, and the status to exit with returned.
int RunViewerUntilGone();
// The main loop alone, on a loaded document; never returns.
[[noreturn]] void RunMainLoop();
// The frame title of a contents entry: its heading line, trimmed, in
// capitals, cut to 68 characters and "..." when longer than 70.
std::string SectionTitle(int16_t entry);
// Reads ProgramDir + fileName into lines (DocLines) and the contents; a
// failed load shows its error box and ends the program through the exit
// screen.
void LoadDocument(LineList& lines, const std::string& fileName);
[[noreturn]] void QuitProgram();
