// The OPEN line of the configuration file: the top-level contents entries
// that open, "OPEN 3.0,5.0" (as without the line) or "OPEN ALL".
#include "config/config.h"
#include "screen/screen.h"

namespace {

const std::string OpenWord = "OPEN ";

// A number as the first three characters of a top-level contents row show
// it, and as the browser compares them: "3.0".
bool IsEntryNumber(const std::string& item) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  return item.size() == 3 && digit(item[0]) && item[1] == '.' && digit(item[2]);
}

}  // namespace

bool ReadOpenLine(const std::string& line, OpenSetting& setting, std::vector<std::string>* ignored) {
  if (line.compare(0, OpenWord.size(), OpenWord) != 0) return false;
  OpenSetting read;
  std::size_t start = OpenWord.size();
  for (;;) {
    const std::size_t comma = line.find(',', start);
    const std::string item = TrimBlanks(line.substr(start, comma == std::string::npos ? comma : comma - start));
    if (item == "ALL")
      read.all = true;
    else if (IsEntryNumber(item))
      read.numbers.push_back(item);
    else if (ignored != nullptr && !item.empty())
      ignored->push_back(item);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (!read.all && read.numbers.empty()) return false;
  setting = read;
  return true;
}
