// The report of the check: the file, the refusal or the contents, the
// warnings by line, a summary. The viewer's loader gives the verdict and
// the contents; the file is read again only to say where and why.
#include "app/document_check.h"

#include <algorithm>

#include "app/app.h"
#include "config/config.h"
#include "viewer/viewer.h"

namespace {

std::string Counted(std::size_t count, const std::string& one, const std::string& more) {
  return std::to_string(count) + " " + (count == 1 ? one : more);
}

void ListContents(std::vector<std::string>& report) {
  for (std::size_t entry = FirstContentsEntry; entry < TocLineNo.size(); ++entry) {
    const bool opens = EntryOpens(static_cast<int>(entry), TocLines[entry]);
    report.push_back("line " + std::to_string(FileLineOf(TocLineNo[entry])) + ": entry, " +
                     (opens ? "opens: " : "does not open: ") + ShownRow(TocLines[entry]));
  }
}

}  // namespace

int CheckFile(const char* file, std::vector<std::string>& report) {
  if (file != nullptr) return CheckDocument(file, report);
  // The document the viewer would open, from its directory as it finds it.
  std::string programPath;
  GetProgramPath(programPath);
  return CheckDocument(ProgramDirFor(programPath) + DocumentName, report);
}

int CheckDocument(const std::string& path, std::vector<std::string>& report) {
  report.assign(1, "file: " + path);
  LoadOutcome outcome;
  const bool loads = ReadDocument(path, DocLines, &outcome);
  DocumentFile file;
  const bool read = outcome.failure != LoadFailure::Unreadable && ReadDocumentFile(path, file);

  std::vector<Warning> warnings;
  if (read) warnings = FileWarnings(file);
  if (loads)
    ListContents(report);
  else
    report.push_back(read ? Refusal(outcome, file) : UnreadableRefusal(path));
  if (loads && read) {
    const std::vector<Warning> more = DocumentWarnings(file);
    warnings.insert(warnings.end(), more.begin(), more.end());
  }
  std::stable_sort(warnings.begin(), warnings.end(),
                   [](const Warning& a, const Warning& b) { return a.lineNo < b.lineNo; });
  for (const Warning& warning : warnings)
    report.push_back("line " + std::to_string(warning.lineNo) + ": warning: " + warning.text);

  const std::size_t stored = loads ? DocLines.size() - 1 : 0;
  const std::size_t entries = loads ? TocLineNo.size() - FirstContentsEntry : 0;
  report.push_back(std::string("summary: ") + (loads ? "loads, " : "refused, ") +
                   Counted(stored, "line", "lines") + " stored, " + Counted(entries, "entry", "entries") +
                   ", " + Counted(warnings.size(), "warning", "warnings"));
  return loads ? 0 : 1;
}
