// The check of a document for its maintainer: what the viewer will make of
// it, read by the viewer's own loader, without a terminal and without
// writing or deleting anything. The program writes the report out through
// the screen's glyphs.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "document/document.h"

// The report of quorval --check [FILE] on file, or with nullptr on the
// document in the program's directory, one line a string, in CP866 like
// the document (its own words in ASCII). Returns the exit status: 0 when the
// viewer would load the file, 1 when it would refuse it.
int CheckFile(const char* file, std::vector<std::string>& report);
// The same report on the file at path.
int CheckDocument(const std::string& path, std::vector<std::string>& report);

// ---- Parts of the report --------------------------------------------------

// The file as the viewer's reader sees it: its bytes, where reading ends (the
// end of the bytes or the Ctrl-Z that ends the file), and its lines by the
// line rules, file line k at index k - 1.
struct DocumentFile {
  std::string bytes;
  std::size_t end = 0;
  std::vector<std::string> lines;
};
// False when the file cannot be read or is longer than a document may be.
bool ReadDocumentFile(const std::string& path, DocumentFile& file);
// File line k, or an empty text past the last line.
const std::string& FileLine(const DocumentFile& file, int lineNo);
// The file line of a stored document line.
int FileLineOf(int storedLine);
// The file line that holds the byte at offset (at most file.end).
int LineAtOffset(const DocumentFile& file, std::size_t offset);

struct Warning {
  int lineNo;
  std::string text;
};
// Warnings on the file as a whole: lone line ends, text after Ctrl-Z.
std::vector<Warning> FileWarnings(const DocumentFile& file);
// Warnings on the loaded document: its entries, sections and lines.
std::vector<Warning> DocumentWarnings(const DocumentFile& file);

// Why the viewer refuses the file, and where: a report line.
std::string Refusal(const LoadOutcome& outcome, const DocumentFile& file);
// Why a file the viewer could not open or read is refused.
std::string UnreadableRefusal(const std::string& path);

// A contents row as the viewer shows it: FFh bytes unseen, no trailing
// blanks.
std::string ShownRow(const LineRecord& row);
