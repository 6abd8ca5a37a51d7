// The check of a document for its maintainer: what the viewer will make of
// it, read by the viewer's own loader, without a terminal and without
// writing or deleting anything. The program writes the report out through
// the screen's glyphs.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "document/document.h"

// The report of quorval --check [FILE], one line a string, in CP866 like
// the document (its own words in ASCII). FILE (the document in the
// program's directory with nullptr) is judged as the viewer reads its
// k73qv.txt, since that is what a region publishes, with the top-level
// entries that open as the program's quorval.cfg sets them; without FILE
// that file's own faults are reported too. Returns the exit status: 0 when
// the viewer loads the file and something of it can be read; 1 when it
// refuses it, nothing of it can be read, or the configuration stops the
// program.
int CheckFile(const char* file, std::vector<std::string>& report);
// quorval --import SOURCE TARGET: SOURCE converted as ConvertToDocument
// converts it, written to TARGET as a new file, then checked as CheckFile
// checks it. The report tells what was converted, each line in which a
// character was replaced, and the check. Returns the check's status; 2,
// with the reason in error, when nothing was written.
int ImportDocument(const std::string& source, const std::string& target, std::vector<std::string>& report,
                   std::string& error);
// The report on the document at path alone, the entries that open as
// OpenEntries holds them.
int CheckDocument(const std::string& path, std::vector<std::string>& report);

// ---- Parts of the report --------------------------------------------------

// The file as the viewer's reader sees it: its bytes, where reading ends (the
// end of the bytes or the Ctrl-Z that ends the file), its lines by the line
// rules, file line k at index k - 1, and how it is written. Read once: what
// the loader loads are these bytes.
struct DocumentFile {
  std::string bytes;
  std::size_t end = 0;
  std::vector<std::string> lines;
  TextForm form;
  // False when the file is longer than the check reads: bytes and lines
  // are only its start.
  bool whole = true;
};
// The file at path, read as the viewer opens it (without waiting, only an
// ordinary file), whatever its length up to far more than a document may
// have, so that every limit it breaks can be told.
FileRead ReadDocumentFile(const std::string& path, DocumentFile& file);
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
// Where the text of a top-level entry that does not open can be read: the
// advice of the warnings that say it cannot.
std::string WhereTextOpens();

// A file written as editors save it, in UTF-8 or with line feeds alone: the
// refusal that names what converts it; empty for a document in CP866 with
// carriage returns. path is the file as the check names it.
std::string FormRefusal(const DocumentFile& file, const std::string& path);
// Every limit of size and lines the file breaks, each a report line that
// says "refused: " + subject + " has ...".
std::vector<std::string> LimitRefusals(const DocumentFile& file, const std::string& subject);
// The file as the viewer would read it converted, for a file that needs it.
DocumentFile ConvertedFile(const DocumentFile& file);
// Why the viewer's loader refused the file, and where: a report line.
std::string Refusal(const LoadOutcome& outcome, const DocumentFile& file);
// Why a file that could not be opened or read is refused (errno as the
// read left it).
std::string ReadRefusal(FileRead read);

// A contents row as the viewer shows it: FFh bytes unseen, no trailing
// blanks.
std::string ShownRow(const LineRecord& row);
