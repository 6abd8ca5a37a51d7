// Start-up, the main loop and the exit screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"

// The document's file name, in the program's directory.
inline const std::string DocumentName = "k73qv.txt";
// The longest section title shown whole; a longer one is cut.
constexpr std::size_t LongestTitle = 70;

// Start-up and the main loop; never returns. namedFile: the document named
// on the command line, relative to the current directory, in place of the
// program's own k73qv.txt; empty for that one.
[[noreturn]] void RunViewer(const std::string& namedFile = "");
// The viewer until the console goes away under it (a terminating signal,
// the terminal closed): then, the terminal already restored, the search
// text is kept for the next run, and the status to exit with returned.
int RunViewerUntilGone(const std::string& namedFile = "");
// The main loop alone, on a loaded document; never returns.
[[noreturn]] void RunMainLoop();
// The frame title of a contents entry: its heading line, trimmed, in
// capitals, cut to 68 characters and "..." when longer than 70.
std::string SectionTitle(int16_t entry);
// Reads ProgramDir + fileName into lines (DocLines) and the contents; a
// failed load shows its error box and ends the program through the exit
// screen.
void LoadDocument(LineList& lines, const std::string& fileName);
// The same for a document named on the command line: the file at path, in
// UTF-8 or with line feeds alone converted in memory; the boxes name it as
// ShownFileName does.
void LoadNamedDocument(LineList& lines, const std::string& path);
// How the boxes name a file: the last component of its path, cut to 60
// characters.
std::string ShownFileName(const std::string& path);
[[noreturn]] void QuitProgram();

// ---- The command line -------------------------------------------------------

// The whole program on its command line (the arguments after the program's
// name, in UTF-8): a report, or the viewer; the exit status.
int RunCommandLine(const std::vector<std::string>& arguments);
// A report's text (UTF-8) for standard output; kept until FinishReport where
// the system writes it in one piece.
void ReportText(std::string_view text);
// Ends the report: false, with why in words, when not all of it reached
// standard output.
bool FinishReport(std::string& why);
// A message (UTF-8) on standard error.
void ErrorText(std::string_view text);
