// The configuration file as the check reports it: what it sets, the lines
// that are ignored although they look like settings, the colours that read
// otherwise than meant, and the values that stop the program.
#include <cerrno>
#include <cstring>

#include "config/config.h"
#include "document/document.h"
#include "screen/screen.h"

namespace {

const char* const ColourNames[4] = {"title row", "text", "highlight", "key bar"};
const int16_t Defaults[4] = {DefaultColours.statusAttr, DefaultColours.textAttr, DefaultColours.markAttr,
                             DefaultColours.keyBarAttr};

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Blanks, tabs and line ends, which the number reader passes over.
bool Ignored(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Whether a field begins with a number, as NumericValue reads one: a sign,
// digits or a point and digits, or an "&" form. One that does not reads as 0.
bool BeginsWithNumber(const std::string& field) {
  std::size_t at = 0;
  const auto skip = [&] {
    while (at < field.size() && Ignored(field[at])) ++at;
  };
  skip();
  if (at < field.size() && field[at] == '&') return true;
  if (at < field.size() && (field[at] == '+' || field[at] == '-')) ++at;
  skip();
  if (at < field.size() && field[at] == '.') ++at;
  skip();
  return at < field.size() && IsDigit(field[at]);
}

bool SameLetters(const std::string& text, std::size_t at, const std::string& word) {
  if (text.size() - at < word.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k) {
    const char c = text[at + k];
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (upper != word[k]) return false;
  }
  return true;
}

// A line that begins with the setting's word but in another form than the
// reader takes: blanks before it, small letters, no blank after it. Empty
// when the line is of the right form or no such line at all.
std::string WrongForm(const std::string& line, const std::string& word, std::string& rewritten) {
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos || !SameLetters(line, first, word)) return "";
  std::string faults;
  const auto add = [&](const char* fault) { faults += (faults.empty() ? "" : ", ") + std::string(fault); };
  if (first > 0) add("a blank before it");
  if (line.compare(first, word.size(), word) != 0) add("not in capitals");
  const std::size_t after = first + word.size();
  if (after >= line.size() || line[after] != ' ') add("no blank after it");
  rewritten = word + " " + TrimLeadingBlanks(line.substr(after));
  return faults;
}

class Examiner {
 public:
  explicit Examiner(ConfigExamination& examination) : result_(examination) {}

  void Line(int lineNo, const std::string& line) {
    lineNo_ = lineNo;
    std::string fields[4];
    if (SplitColourLine(line, fields)) {
      for (int k = 0; k < 4; ++k) Field(k, fields[k]);
      return;
    }
    if (line.compare(0, 6, "COLOR ") == 0) {
      Add(false, "the colour line is ignored: it needs four numbers separated by three commas; write them "
                 "as in \"COLOR 48,27,30,48\"");
      return;
    }
    std::vector<std::string> ignored;
    if (ReadOpenLine(line, result_.open, &ignored)) {
      result_.openLineNo = lineNo;
      for (const std::string& item : ignored)
        Add(false, "the OPEN line ignores " + Quoted(item) + ": an entry is named by its number, such as "
                       "\"3.0\", or ALL names every one");
      return;
    }
    if (line.compare(0, 5, "OPEN ") == 0) {
      Add(false, "the OPEN line is ignored: it names no number such as \"3.0\" and is not ALL; write "
                 "\"OPEN 3.0,5.0\" or \"OPEN ALL\"");
      return;
    }
    for (const std::string word : {"COLOR", "OPEN"}) {
      std::string rewritten;
      const std::string faults = WrongForm(line, word, rewritten);
      if (faults.empty()) continue;
      OpenSetting unused;
      const bool works = word == "COLOR" ? SplitColourLine(rewritten, fields) : ReadOpenLine(rewritten, unused);
      Add(false, "the line is ignored (" + faults + "): " + Quoted(line) + "; write " +
                     (works ? Quoted(rewritten)
                            : word == "COLOR" ? std::string("four numbers, as in \"COLOR 48,27,30,48\"")
                                              : std::string("\"OPEN 3.0,5.0\" or \"OPEN ALL\"")));
    }
  }

 private:
  void Field(int k, const std::string& field) {
    const std::string what = std::string("the ") + ColourNames[k] + " colour ";
    const std::string fix = " (the default is " + std::to_string(Defaults[k]) + ")";
    int16_t value = 0;
    double rounded = 0;
    switch (ReadColourValue(field, value, rounded)) {
      case ColourField::BadNumber:
        Add(true, what + Quoted(field) + " is a bad number, which stops the viewer at its start; write a "
                                          "whole number" + fix);
        return;
      case ColourField::OutOfRange:
        Add(true, what + ShownValue(rounded) + " lies outside -32768 to 32767, which stops the viewer at its "
                                                "start; write a number from 0 to 255" + fix);
        return;
      case ColourField::Read:
        break;
    }
    if (!BeginsWithNumber(field))
      Add(false, what + Quoted(field) + " does not begin with a number, so it reads as 0 (black on black); "
                                        "write a number" + fix);
  }

  void Add(bool stops, const std::string& text) { result_.findings.push_back(ConfigFinding{lineNo_, stops, text}); }

  ConfigExamination& result_;
  int lineNo_ = 0;
};

}  // namespace

void ExamineConfigFile(const std::string& path, ConfigExamination& examination) {
  examination = ConfigExamination{};
  if (!FileExists(path)) return;
  examination.exists = true;
  TextFile file;
  errno = 0;
  if (!OpenConfigFile(path, file)) {
    examination.readError = errno != 0 ? std::strerror(errno) : "it cannot be read";
    return;
  }
  Examiner examiner(examination);
  std::string_view line;
  for (int lineNo = 1; !AtEndOfFile(file) && ReadTextLine(file, line); ++lineNo) examiner.Line(lineNo, std::string(line));
}
