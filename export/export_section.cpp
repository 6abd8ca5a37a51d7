// F5 in a section: appends the section, behind the document's title block and
// between "[...]" markers, to the export file in the program's directory.
// Lines are CP866 as stored, each ended by CR LF. Every failure ends in one
// error box; lines already written stay in the file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "config/config.h"
#include "dialogs/dialogs.h"
#include "export/export.h"
#include "screen/screen.h"

const std::string ExportFileName = "quorval.txt";

namespace {

// Of the document's TitleLines, the first six head every export.
constexpr int ExportedTitleLines = 6;

// The heading in capitals, with Cyrillic Н written as Latin H and Latin Y as
// Cyrillic У.
std::string ConvertedHeading(const std::string& heading) {
  std::string text = heading;
  ConvertCase(text, Capitals);
  text = TrimBlanks(text);
  for (char& c : text)
    if (c == '\x8D') c = 'H';
  LatinYToCyrillicU(text);
  return text;
}

// A short write is carried on; only a real error (a full disk) fails.
bool WriteLine(int file, const std::string& text) {
  const std::string line = text + "\r\n";
  return WriteAll(file, line.data(), line.size());
}

bool WriteRecord(int file, const LineRecord& record) {
  return WriteLine(file, TrimTrailingBlanks(RecordText(record)));
}

bool WriteBlock(int file, const std::string& heading, const LineList& sectionLines) {
  if (!WriteLine(file, "")) return false;
  for (std::size_t k = 1; k <= ExportedTitleLines; ++k)
    if (!WriteRecord(file, DocLines[k])) return false;
  if (!WriteLine(file, "") || !WriteLine(file, "[...]") || !WriteLine(file, "") ||
      !WriteLine(file, ConvertedHeading(heading)))
    return false;
  for (std::size_t k = 1; k < sectionLines.size(); ++k)
    if (!WriteRecord(file, sectionLines[k])) return false;
  return WriteLine(file, "") && WriteLine(file, "[...]") && WriteLine(file, "");
}

// Opens, writes and closes the export file; false on any failure, with the
// file closed.
bool AppendBlock(const std::string& heading, const LineList& sectionLines) {
  if (DocLines.size() <= ExportedTitleLines) return false;
  const std::string path = ProgramDir + ExportFileName;
  // Never through a link (planted to make the export write elsewhere), and
  // never held by what cannot take a file's lines: a FIFO would block the
  // open until a reader came, with no key taken meanwhile.
  const int file =
      open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (file < 0) return false;
  struct stat status {};
  const bool ordinary = fstat(file, &status) == 0 && S_ISREG(status.st_mode);
  const bool written = ordinary && WriteBlock(file, heading, sectionLines);
  // Some file systems report a failed write only at close; close exactly once,
  // since the descriptor is gone after close whatever it returns.
  const bool closed = close(file) == 0;
  return written && closed;
}

}  // namespace

void ExportSection(const std::string& heading, const LineList& sectionLines) {
  const std::string saved = SavedRect(6, 24, 17, 58);
  ShowWindow("Copy\xFFWriting the file\xFF" + ExportFileName, InfoBox);
  // On the screen before the file is tried, whatever the trying takes.
  ShowScreenNow();
  if (AppendBlock(heading, sectionLines))
    PauseOrKey(1000);
  else
    ShowWindow("Copy\xFF" "Can't writing the file\xFF" + ExportFileName, ErrorBox);
  RestoreRect(6, 24, saved);
}
