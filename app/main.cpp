// quorval: a viewer for the echomail policy document of a FidoNet region.
// The command line, read by each system's own entry (main_posix.cpp,
// main_windows.cpp) and given here in UTF-8.
#include <exception>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/document_check.h"
#include "config/config.h"
#include "screen/device.h"
#include "screen/screen.h"

namespace {

constexpr char Usage[] =
    "usage: quorval [[--] FILE]\n"
    "       quorval --check [FILE]\n"
    "       quorval --import SOURCE [TARGET]\n"
    "       quorval --help | --version\n";

// Fits an 80 x 25 terminal with the prompt after it.
void PrintHelp() {
  ReportText(Usage);
  ReportText(
      "\nShows the policy document k73qv.txt beside the program, or FILE (relative to\n"
      "the current directory; in UTF-8 or with line feeds alone it is converted as it\n"
      "is read), on an 80 x 25 terminal. The export quorval.txt and quorval.cfg stay\n"
      "beside the program. F1 shows the keys; Esc or F10 in the contents leaves.\n"
      "\n"
      "--check [FILE]  what the viewer makes of FILE as its k73qv.txt (without FILE,\n"
      "                of the document beside the program, and of quorval.cfg): why\n"
      "                it refuses it, or the contents and which entries open, and\n"
      "                what shows otherwise than meant, with what to write instead.\n"
      "                Status 0: it loads and something can be read; 1: it does not.\n"
      "--import SOURCE [TARGET]\n"
      "                SOURCE (UTF-8 or CP866; line ends CR LF, LF or CR) written as\n"
      "                a new file TARGET (k73qv.txt here without it) in CP866 with\n"
      "                CR LF, characters CP866 lacks as the nearest it has; then\n"
      "                the check of TARGET, and its status (2: nothing written).\n"
      "A report that cannot be written ends with status 2.\n");
}

// Ends a report on standard output: one that could not be written whole,
// lost to a full disk or a closed output, is a failure, so that a script
// never goes on from a report nobody got.
int Reported(int status) {
  std::string why;
  if (FinishReport(why)) return status;
  ErrorText("quorval: cannot write the report: " + why + "\n");
  return 2;
}

// The report through the screen's glyphs, so that no byte of the document
// or of a file name reaches the terminal as a control.
void PrintReport(const std::vector<std::string>& report) {
  std::string output;
  for (const std::string& line : report) {
    for (const char byte : line) output += DeviceGlyphBytes(static_cast<uint8_t>(byte));
    output += '\n';
  }
  ReportText(output);
}

// quorval --check [FILE]
int RunCheck(const char* file) {
  // The character set the screen would use (a bad override is a usage
  // error here too).
  ChooseDeviceCharset();
  std::vector<std::string> report;
  const int status = CheckFile(file, report);
  PrintReport(report);
  return status;
}

// quorval --import SOURCE [TARGET]
int RunImport(const std::string& source, const std::string& target) {
  ChooseDeviceCharset();
  std::vector<std::string> report;
  std::string error;
  const int status = ImportDocument(source, target, report, error);
  PrintReport(report);
  if (status == 2) ErrorText("quorval: " + error + "\n");
  return status;
}

enum class Command { View, Help, Version, Check, Import, Wrong };

// What the command line asks for; for View, the file named (empty for the
// program's own document), one whose name begins with "-" after "--".
Command Parse(const std::vector<std::string>& arguments, std::string& namedFile) {
  const std::size_t count = arguments.size();
  const std::string first = count > 0 ? arguments[0] : "";
  if (count == 0) return Command::View;
  if (count == 1 && first == "--help") return Command::Help;
  if (count == 1 && first == "--version") return Command::Version;
  if (count <= 2 && first == "--check") return Command::Check;
  if (count >= 2 && count <= 3 && first == "--import" && !arguments[1].empty()) return Command::Import;
  if (count == 2 && first == "--") namedFile = arguments[1];
  if (count == 1 && first[0] != '-') namedFile = first;
  return namedFile.empty() ? Command::Wrong : Command::View;
}

int RunReport(Command command, const std::vector<std::string>& arguments) {
  switch (command) {
    case Command::Help:
      PrintHelp();
      return 0;
    case Command::Version:
      ReportText("quorval " QUORVAL_VERSION "\n");
      return 0;
    case Command::Check:
      return RunCheck(arguments.size() == 2 ? arguments[1].c_str() : nullptr);
    default:
      return RunImport(arguments[1], arguments.size() == 3 ? arguments[2] : DocumentName);
  }
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& arguments) {
  std::string namedFile;
  const Command command = Parse(arguments, namedFile);
  if (command == Command::Wrong) {
    ErrorText(Usage);
    return 2;
  }
  if (command != Command::View) {
    if (!StandardOutputOpen()) {
      ErrorText("quorval: cannot write the report: standard output is closed\n");
      return 2;
    }
    try {
      return Reported(RunReport(command, arguments));
    } catch (const std::exception& failure) {
      // Out of memory, say: the check cannot vouch for the file (1), and
      // the import is a failure (2).
      ErrorText(std::string("quorval: ") + failure.what() + "\n");
      return command == Command::Check ? 1 : 2;
    }
  }

  try {
    StartDevice();
  } catch (const ConsoleGone& gone) {
    // Lost before anything was read: the memo on file is still the right one.
    return gone.status;
  }
  try {
    return RunViewerUntilGone(namedFile);
  } catch (const std::exception& failure) {
    // Out of memory, say: restore the terminal before the report.
    FailProgram(failure.what());
  }
}
