// The settings: the program directory, the colour configuration file, and
// the search text kept from one run to the next.
#pragma once

#include <cstdint>
#include <string>

struct ColourSetRecord {
  int16_t statusAttr;
  int16_t textAttr;
  int16_t markAttr;
  int16_t keyBarAttr;
};
constexpr ColourSetRecord DefaultColours{48, 27, 30, 48};
extern ColourSetRecord ColourSet;

// Empty, or the program's directory ending in its separator ("/", on Windows
// usually a backslash); put before every file name.
extern std::string ProgramDir;

// The current search string, kept between runs by its first 14 characters
// in the search-text memo.
extern std::string SearchText;
// Reads the memo into SearchText.
void ReadSearchMemo();
// Stores SearchText in the memo.
void WriteSearchMemo();

void ReadConfig();
// The full path of the program's own file, links resolved; empty when the
// system cannot tell.
void GetProgramPath(std::string& buffer);
// The directory prefix of a program path, up to its last separator; empty
// without a directory, or inside the development environment.
std::string ProgramDirFor(const std::string& programPath);
// Takes the colours from the colour lines of a configuration file, when it
// exists; the last valid line wins. Only its first 64 KiB are read, and a
// line that this bound cuts is dropped whole.
void ReadColourFile(const std::string& path);
// A file exists when it is a regular file after links are followed.
bool FileExists(const std::string& path);
