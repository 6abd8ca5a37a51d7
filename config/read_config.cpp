// The configuration file quorval.cfg in the program's directory. Its
// settings are the colour line, "COLOR" blank, then four numbers separated
// by commas, and the OPEN line, "OPEN" blank, then the top-level entries
// that open; every other line is a comment.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "config/config.h"
#include "document/document.h"
#include "screen/screen.h"

namespace {

// Far more than any colour file needs; what lies beyond is not read, so that
// a huge or endless file cannot hold up the start.
constexpr std::size_t ConfigReadLimit = 64 * 1024;

// Without nearbyint(), which would bring the maths library into the
// program: from 2^52 on every double is whole, and below it the cast and
// the difference are exact.
double RoundedHalfToEven(double value) {
  constexpr double AllWhole = 4503599627370496.0;
  if (!(std::fabs(value) < AllWhole)) return value;
  const double whole = static_cast<double>(static_cast<int64_t>(value));
  const double fraction = std::fabs(value - whole);
  if (fraction > 0.5 || (fraction == 0.5 && static_cast<int64_t>(whole) % 2 != 0))
    return value < 0 ? whole - 1 : whole + 1;
  return whole;
}

// A field's number rounded half to even; a bad number or one outside the
// 16 bits of an attribute word stops the program.
int16_t ColourValue(const std::string& field, const std::string& where) {
  int16_t value = 0;
  double rounded = 0;
  switch (ReadColourValue(field, value, rounded)) {
    case ColourField::BadNumber:
      FailProgram("bad number " + where);
    case ColourField::OutOfRange:
      FailProgram("colour value " + ShownValue(rounded) + " outside -32768 to 32767 " + where);
    default:
      return value;
  }
}

}  // namespace

const std::string ConfigFileName = "quorval.cfg";
ColourSetRecord ColourSet = DefaultColours;
OpenSetting OpenEntries = DefaultOpen;

bool SplitColourLine(const std::string& line, std::string fields[4]) {
  if (line.find("COLOR") != 0 || line.size() < 6 || line[5] != ' ') return false;
  const std::size_t c1 = line.find(',', 6);
  if (c1 == std::string::npos) return false;
  const std::size_t c2 = line.find(',', c1 + 1);
  if (c2 == std::string::npos) return false;
  const std::size_t c3 = line.find(',', c2 + 1);
  if (c3 == std::string::npos) return false;
  fields[0] = line.substr(5, c1 - 5);
  fields[1] = line.substr(c1 + 1, c2 - c1 - 1);
  fields[2] = line.substr(c2 + 1, c3 - c2 - 1);
  fields[3] = line.substr(c3 + 1);
  for (int i = 0; i < 4; ++i) fields[i] = TrimLeadingBlanks(fields[i]);
  return true;
}

ColourField ReadColourValue(const std::string& field, int16_t& value, double& rounded) {
  double number = 0;
  if (!NumericValue(field, number)) return ColourField::BadNumber;
  rounded = RoundedHalfToEven(number);
  if (!(rounded >= -32768 && rounded <= 32767)) return ColourField::OutOfRange;
  value = static_cast<int16_t>(rounded);
  return ColourField::Read;
}

std::string ShownValue(double value) {
  char shown[32];
  std::snprintf(shown, sizeof shown, "%.10g", value);
  return shown;
}

bool OpenConfigFile(const std::string& path, TextFile& file) {
  return OpenTextFileStart(path, ConfigReadLimit, file);
}

void ReadConfigFile(const std::string& path) {
  if (!FileExists(path)) return;
  TextFile file;
  errno = 0;
  if (!OpenConfigFile(path, file))
    FailProgram("cannot read " + path +
                (errno != 0 ? std::string(": ") + std::strerror(errno) : ""));
  std::string_view line;
  for (int lineNo = 1; !AtEndOfFile(file) && ReadTextLine(file, line); ++lineNo) {
    const std::string text(line);
    std::string fields[4];
    if (!SplitColourLine(text, fields)) {
      ReadOpenLine(text, OpenEntries);
      continue;
    }
    const std::string where = "in line " + std::to_string(lineNo) + " of " + path;
    ColourSet.statusAttr = ColourValue(fields[0], where);
    ColourSet.textAttr = ColourValue(fields[1], where);
    ColourSet.markAttr = ColourValue(fields[2], where);
    ColourSet.keyBarAttr = ColourValue(fields[3], where);
  }
}

void ReadConfig() {
  ReadSearchMemo();
  std::string programPath;
  GetProgramPath(programPath);
  ProgramDir = ProgramDirFor(programPath);
  ReadConfigFile(ProgramDir + ConfigFileName);
}
