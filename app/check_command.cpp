// quorval --check: the report on standard output, through the screen's
// glyphs, so that no byte of the document or of the file name reaches the
// terminal as a control.
#include <langinfo.h>

#include <clocale>
#include <cstdio>

#include "app/app.h"
#include "app/document_check.h"
#include "config/config.h"
#include "screen/terminal/terminal.h"

namespace {

// The character set the screen would use, chosen from the locale as the
// terminal's start chooses it.
void SelectScreenEncoding() {
  const std::string previousLocale = std::setlocale(LC_CTYPE, nullptr);
  std::setlocale(LC_CTYPE, "");
  const std::string codeset = nl_langinfo(CODESET);
  std::setlocale(LC_CTYPE, previousLocale.c_str());
  SelectEncoding(EncodingOfCodeset(codeset));
}

}  // namespace

int RunCheck(const char* file) {
  std::string fileName = DocumentName;
  if (file != nullptr) {
    fileName = file;
  } else {
    std::string programPath;
    GetProgramPath(programPath);
    ProgramDir = ProgramDirFor(programPath);
  }
  SelectScreenEncoding();
  std::vector<std::string> report;
  const int status = CheckDocument(fileName, report);
  std::string output;
  for (const std::string& line : report) {
    for (const char byte : line) output += GlyphBytes(static_cast<uint8_t>(byte));
    output += '\n';
  }
  std::fwrite(output.data(), 1, output.size(), stdout);
  std::fflush(stdout);
  return status;
}
