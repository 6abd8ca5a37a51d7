// The settings: the program directory, the colour configuration file, and
// the search text kept from one run to the next.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
// The configuration file, in the program's directory.
extern const std::string ConfigFileName;

// The top-level contents entries that open: every one (OPEN ALL), or those
// whose rows begin with one of the numbers ("3.0"). Sub-entries always open.
struct OpenSetting {
  bool all = false;
  std::vector<std::string> numbers;
};
inline const OpenSetting DefaultOpen{false, {"3.0", "5.0"}};
extern OpenSetting OpenEntries;

// Takes the settings from a configuration file, when it exists: the colours
// from its colour lines and the entries that open from its OPEN lines; of
// each, the last valid line wins. Only its first 64 KiB are read, and a
// line that this bound cuts is dropped whole.
void ReadConfigFile(const std::string& path);
// The setting of an OPEN line ("OPEN" and a blank at its start, then items
// separated by commas, each "ALL" or a number N.N); false when the line is
// none, or names neither ALL nor any number N.N and so is ignored. The items
// it ignores go to ignored when given.
bool ReadOpenLine(const std::string& line, OpenSetting& setting, std::vector<std::string>* ignored = nullptr);

// ---- The configuration file as the check reports it -------------------------

// A line of the configuration file that does not do what it seems to:
// ignored, or reading otherwise than meant; stops: a line that stops the
// program at its start.
struct ConfigFinding {
  int lineNo;
  bool stops;
  std::string text;
};
struct ConfigExamination {
  bool exists = false;
  // When it exists but cannot be read, why; the program stops on it.
  std::string readError;
  OpenSetting open = DefaultOpen;
  int openLineNo = 0;  // the OPEN line that counts; 0 for none
  std::vector<ConfigFinding> findings;
};
// Reads a configuration file as ReadConfigFile does, without stopping and
// without changing the settings: what it sets and what is wrong with it.
void ExamineConfigFile(const std::string& path, ConfigExamination& examination);

// ---- Parts of the readers -----------------------------------------------------

// The four fields of a colour line, blanks before each removed; false when
// the line is none.
bool SplitColourLine(const std::string& line, std::string fields[4]);
// The value of a colour field: its number rounded half to even (also given
// as rounded), or why the program stops on it.
enum class ColourField { Read, BadNumber, OutOfRange };
ColourField ReadColourValue(const std::string& field, int16_t& value, double& rounded);
// A rounded colour value as a report shows it.
std::string ShownValue(double value);
// Opens the configuration file and reads its first 64 KiB, as every reader
// of it does; false when it cannot be opened or read.
struct TextFile;
bool OpenConfigFile(const std::string& path, TextFile& file);
// A file exists when it is a regular file after links are followed.
bool FileExists(const std::string& path);
