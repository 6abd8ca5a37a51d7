// The report of the check: the file, the configuration that decides what
// opens, the refusal or the contents, the warnings by line, a summary. The
// viewer's loader gives the verdict and the contents, on the bytes the file
// was read into once.
#include "app/document_check.h"

#include <algorithm>

#include "app/app.h"
#include "config/config.h"
#include "viewer/viewer.h"

namespace {

// Builds the whole report and the exit status of a check. CheckFile and CheckDocument both end in
// Report; CheckFile first examines the configuration and sets OpenEntries from it, while
// CheckDocument takes OpenEntries as it stands. Report reads the file once, gathers refusals, and
// runs the loader only when there are none. The load fills DocLines, TocLines and TocLineNo, which
// the contents list, the test of the OPEN numbers, the document's warnings and the summary then
// read, so these parts depend on a successful load.
std::string Counted(std::size_t count, const std::string& one, const std::string& more) {
  return std::to_string(count) + " " + (count == 1 ? one : more);
}

// The configuration that decides what opens, and whether its own faults are
// told.
struct ConfigPart {
  std::string path;
  ConfigExamination examination;
  // False when a FILE was named: the configuration then still decides what opens, but its faults
  // are neither listed nor counted in the status.
  bool reported;
};

std::string NumbersText(const std::vector<std::string>& numbers) {
  std::string text;
  // Commas between the numbers and "and" before the last: "3.0", "3.0 and 5.0", "3.0, 5.0 and
  // 7.0".
  for (std::size_t k = 0; k < numbers.size(); ++k)
    text += (k == 0 ? "" : k + 1 == numbers.size() ? " and " : ", ") + numbers[k];
  return text;
}

// What opens, and from which line of which file.
std::string ConfigLine(const ConfigPart& config) {
  const ConfigExamination& examination = config.examination;
  std::string line = "config: " + Cp866OfText(config.path) + ": ";
  // The order matters: openLineNo says something about the file only when it exists and could be
  // read.
  if (!examination.exists)
    line += "none there";
  else if (!examination.readError.empty())
    line += "cannot be read (" + examination.readError + "), which stops the viewer at its start";
  else if (examination.openLineNo == 0)
    line += "no OPEN line";
  else
    line += "the OPEN line " + std::to_string(examination.openLineNo);
  if (examination.open.all) return line + "; every top-level entry opens";
  const std::size_t count = examination.open.numbers.size();
  return line + "; the top-level " + (count == 1 ? "entry " : "entries ") + NumbersText(examination.open.numbers) +
         (count == 1 ? " opens" : " open");
}

bool HasTopLevelEntry(const std::string& number) {
  // The number is compared with exactly the first three characters of the row, so one of any other
  // length matches nothing.
  for (std::size_t entry = FirstContentsEntry; entry < TocLines.size(); ++entry)
    if (std::string_view(TocLines[entry].data(), 3) == number) return true;
  return false;
}

// The lines of the configuration file that do not do what they seem to,
// and the numbers of its OPEN line that no entry of the document has.
std::vector<std::string> ConfigFindings(const ConfigPart& config, bool loads, bool& stops) {
  std::vector<std::string> lines;
  const ConfigExamination& examination = config.examination;
  // The caller's flag is set afresh here, then stays true once any finding stops the program.
  stops = !examination.readError.empty();
  for (const ConfigFinding& finding : examination.findings) {
    stops = stops || finding.stops;
    // Report counts the warnings by searching these lines for ": warning: ", so a change of this
    // wording must be made there too.
    lines.push_back("config line " + std::to_string(finding.lineNo) + (finding.stops ? ": error: " : ": warning: ") +
                    finding.text);
  }
  // Without a load there is no contents to compare with, and without an OPEN line there is no line
  // to blame for a number.
  if (!loads || examination.openLineNo == 0) return lines;
  for (const std::string& number : examination.open.numbers)
    if (!HasTopLevelEntry(number))
      lines.push_back("config line " + std::to_string(examination.openLineNo) + ": warning: OPEN names " + number +
                      ", which no top-level entry of the document begins with; name the entries by the numbers "
                      "the contents show");
  return lines;
}

void ListContents(std::vector<std::string>& report, std::size_t& open) {
  open = 0;
  for (std::size_t entry = FirstContentsEntry; entry < TocLineNo.size(); ++entry) {
    const bool opens = EntryOpens(static_cast<int>(entry), TocLines[entry]);
    if (opens) ++open;
    report.push_back("line " + std::to_string(FileLineOf(TocLineNo[entry])) + ": entry, " +
                     (opens ? "opens: " : "does not open: ") + ShownRow(TocLines[entry]));
  }
}

int Report(const std::string& path, const ConfigPart* config, std::vector<std::string>& report) {
  // Replaces whatever the caller's list held, so a report does not grow over an earlier one.
  report.assign(1, "file: " + Cp866OfText(path));
  if (config != nullptr) report.push_back(ConfigLine(*config));

  DocumentFile file;
  const FileRead read = ReadDocumentFile(path, file);
  std::vector<std::string> refusals;
  if (read != FileRead::Read) {
    refusals.push_back(ReadRefusal(read));
  } else {
    // A file in the wrong form is measured after conversion because its size changes: a Cyrillic
    // letter takes two bytes in UTF-8 and one in CP866, so the raw count could break a limit that
    // the converted file keeps.
    const std::string form = FormRefusal(file, Cp866OfText(path));
    if (!form.empty()) refusals.push_back(form);
    // Of a file that must be converted, the limits that its conversion
    // would still break.
    const std::vector<std::string> limits = form.empty() ? LimitRefusals(file, "the file")
                                                         : LimitRefusals(ConvertedFile(file), "converted, the file");
    refusals.insert(refusals.end(), limits.begin(), limits.end());
  }
  LoadOutcome outcome;
  // The loader is skipped once anything is refused. The test below therefore asks Refusal for a
  // reason only when the loader ran and failed, and outcome was its to fill.
  const bool loads = refusals.empty() && LoadDocumentText(file.bytes, DocLines, &outcome);
  if (refusals.empty() && !loads) refusals.push_back(Refusal(outcome, file));

  bool configStops = false;
  std::vector<std::string> configLines;
  if (config != nullptr && config->reported) configLines = ConfigFindings(*config, loads, configStops);
  report.insert(report.end(), configLines.begin(), configLines.end());

  std::vector<Warning> warnings;
  // These need only the bytes, so a refused file gets them as well; DocumentWarnings needs the
  // loaded document.
  if (read == FileRead::Read) warnings = FileWarnings(file);
  std::size_t open = 0;
  if (loads) {
    ListContents(report, open);
    const std::vector<Warning> more = DocumentWarnings(file);
    warnings.insert(warnings.end(), more.begin(), more.end());
  } else {
    report.insert(report.end(), refusals.begin(), refusals.end());
  }
  // Stable, so that warnings on the same line keep the order in which they were found, those on
  // the file as a whole first.
  std::stable_sort(warnings.begin(), warnings.end(),
                   [](const Warning& a, const Warning& b) { return a.lineNo < b.lineNo; });
  for (const Warning& warning : warnings)
    report.push_back("line " + std::to_string(warning.lineNo) + ": warning: " + warning.text);

  const bool nothingOpens = loads && open == 0;
  if (nothingOpens)
    report.push_back("nothing to read: no entry opens, so the viewer shows none of the text; " + WhereTextOpens());
  // Index 0 of DocLines holds no document line, hence the 1 taken off. After a refusal the counts
  // are 0 and the global lists are not consulted.
  const std::size_t stored = loads ? DocLines.size() - 1 : 0;
  const std::size_t entries = loads ? TocLineNo.size() - FirstContentsEntry : 0;
  // Only warnings are counted; the error lines of the configuration show in the status instead.
  const std::size_t configWarnings =
      static_cast<std::size_t>(std::count_if(configLines.begin(), configLines.end(), [](const std::string& line) {
        return line.find(": warning: ") != std::string::npos;
      }));
  // A loaded file gives, for example, "summary: loads, 120 lines stored, 14 entries, 6 open, 3
  // warnings"; a refused one has no "open" part.
  report.push_back(std::string("summary: ") + (loads ? "loads, " : "refused, ") + Counted(stored, "line", "lines") +
                   " stored, " + Counted(entries, "entry", "entries") + ", " +
                   (loads ? std::to_string(open) + " open, " : "") +
                   Counted(warnings.size() + configWarnings, "warning", "warnings"));
  // Warnings alone leave the status at 0. A document that loads still gives 1 when no entry opens
  // or when a reported configuration would stop the program.
  return loads && !nothingOpens && !configStops ? 0 : 1;
}

}  // namespace

int CheckFile(const char* file, std::vector<std::string>& report) {
  // The files the viewer would open, from its directory as it finds it.
  std::string programPath;
  GetProgramPath(programPath);
  const std::string programDir = ProgramDirFor(programPath);
  ConfigPart config{programDir + ConfigFileName, {}, file == nullptr};
  ExamineConfigFile(config.path, config.examination);
  // Must come before Report, whose advice on where text opens reads this global.
  OpenEntries = config.examination.open;
  return Report(file != nullptr ? file : programDir + DocumentName, &config, report);
}

int CheckDocument(const std::string& path, std::vector<std::string>& report) {
  // With no configuration passed, the report has no config lines, and a faulty configuration file
  // cannot turn the status to 1.
  return Report(path, nullptr, report);
}
