// The documents the bench measures on: policy rule books of realistic
// Russian text in CP866 with CR LF line ends, as large as the viewer allows,
// and their UTF-8 form for the pager they are compared with.
#pragma once

#include <string>

constexpr size_t DocumentBytes = 131072;
// The most lines a document may have: 8 title lines, 27 that the viewer
// drops, and 2,456 stored ones.
constexpr int TitleLines = 8;
constexpr int DroppedLines = 27;
constexpr int MostStoredLines = 2456;
constexpr int MostFileLines = TitleLines + DroppedLines + MostStoredLines;

// A word that occurs once in the realistic document, in the text of its last
// section and not in any heading: a search for it goes through the whole
// document.
extern const char SearchWord[];  // UTF-8

// A policy as users write one: numbered sections and sub-sections, and
// among the paragraphs lines that begin with numbered list items ("1)",
// "9)", "2.", "10."), times, dates, amounts and percentages, in the share
// of the bundled sample. CP866, the same bytes on every run.
std::string RealisticDocument();
// As many contents entries as the format allows: every one of the 2,456
// stored lines is a heading, and the file is as large as the viewer allows.
std::string MostEntriesDocument();

// What the bench tells of a document: its lines as the viewer stores them,
// and of those the ones whose text begins with a digit.
struct LineCensus {
  int stored = 0;
  int digitFirst = 0;
};
LineCensus CountLines(const std::string& cp866);

// CP866 text as UTF-8 and back, through iconv(3).
std::string Cp866ToUtf8(const std::string& cp866);
std::string Utf8ToCp866(const std::string& utf8);
