// The program directory and the colour configuration file.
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

// Empty, or the program's directory ending in "/"; put before every file name.
extern std::string ProgramDir;

void ReadConfig();
void GetProgramPath(std::string& buffer);
// A file exists when it is a regular file after links are followed.
bool FileExists(const std::string& path);
