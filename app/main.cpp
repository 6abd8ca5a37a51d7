// quorval: a viewer for the echomail policy document of a FidoNet region.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/document_check.h"
#include "config/config.h"
#include "screen/screen.h"
#include "screen/terminal/terminal.h"

namespace {

constexpr char Usage[] =
    "usage: quorval [[--] FILE]\n"
    "       quorval --check [FILE]\n"
    "       quorval --import SOURCE [TARGET]\n"
    "       quorval --help | --version\n";

void PrintHelp() {
  std::fputs(Usage, stdout);
  std::fputs(
      "\nShows the policy document k73qv.txt that lies beside the program, or FILE (a\n"
      "name that begins with \"-\" after --), full-screen on an 80 x 25 terminal. FILE\n"
      "may be in UTF-8 or have line feeds alone: it is converted as it is read. The\n"
      "export quorval.txt and quorval.cfg stay beside the program. F1 shows the keys;\n"
      "Esc or F10 in the contents leaves.\n"
      "\n"
      "--check [FILE]  report what the viewer makes of FILE as its k73qv.txt (without\n"
      "                FILE, of the document beside the program, and of quorval.cfg):\n"
      "                why it would refuse it, or its contents and which entries open,\n"
      "                and the places that show otherwise than meant, each with what\n"
      "                to write instead. Needs no terminal. Status 0: it loads and\n"
      "                something can be read; 1: it is refused, or nothing opens.\n"
      "--import SOURCE [TARGET]\n"
      "                convert SOURCE (UTF-8 or CP866; line ends CR LF, LF or CR)\n"
      "                into a new file TARGET (k73qv.txt in the current directory\n"
      "                without it) in CP866 with CR LF, then check it. A character\n"
      "                CP866 lacks is written as the nearest it has, and its line\n"
      "                told. Status: the check's; 2 when nothing was written.\n"
      "\n"
      "A report that cannot be written ends with status 2.\n",
      stdout);
}

// Ends a report on standard output: one that could not be written whole,
// lost to a full disk or a closed output, is a failure, so that a script
// never goes on from a report nobody got.
int Reported(int status) {
  const bool flushed = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
  const int error = errno;
  const bool closed = std::fclose(stdout) == 0;
  if (flushed && closed) return status;
  std::fprintf(stderr, "quorval: cannot write the report: %s\n", std::strerror(flushed ? errno : error));
  return 2;
}

// The report through the screen's glyphs, so that no byte of the document
// or of a file name reaches the terminal as a control.
void PrintReport(const std::vector<std::string>& report) {
  std::string output;
  for (const std::string& line : report) {
    for (const char byte : line) output += GlyphBytes(static_cast<uint8_t>(byte));
    output += '\n';
  }
  std::fwrite(output.data(), 1, output.size(), stdout);
}

// quorval --check [FILE]
int RunCheck(const char* file) {
  // The character set the screen would use (a bad override is a usage
  // error here too).
  ChooseFromEnvironment();
  std::vector<std::string> report;
  const int status = CheckFile(file, report);
  PrintReport(report);
  return status;
}

// quorval --import SOURCE [TARGET]
int RunImport(const std::string& source, const std::string& target) {
  ChooseFromEnvironment();
  std::vector<std::string> report;
  std::string error;
  const int status = ImportDocument(source, target, report, error);
  PrintReport(report);
  if (status == 2) std::fprintf(stderr, "quorval: %s\n", error.c_str());
  return status;
}

// Whether standard output is open: a report written to a closed one is
// lost, and the first file opened would take its place.
bool OutputOpen() { return fcntl(STDOUT_FILENO, F_GETFD) != -1; }

int Report(int (*run)(const std::vector<std::string>&), const std::vector<std::string>& arguments, int failed) {
  if (!OutputOpen()) {
    std::fputs("quorval: cannot write the report: standard output is closed\n", stderr);
    return 2;
  }
  try {
    return Reported(run(arguments));
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "quorval: %s\n", failure.what());
    return failed;
  }
}

bool Is(const char* argument, const char* option) { return std::strcmp(argument, option) == 0; }

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const std::size_t count = arguments.size();
  if (count == 1 && Is(argv[1], "--help"))
    return Report([](const std::vector<std::string>&) { PrintHelp(); return 0; }, arguments, 2);
  if (count == 1 && Is(argv[1], "--version"))
    return Report([](const std::vector<std::string>&) { std::printf("quorval %s\n", QUORVAL_VERSION); return 0; },
                  arguments, 2);
  if (count >= 1 && count <= 2 && Is(argv[1], "--check"))
    return Report([](const std::vector<std::string>& a) { return RunCheck(a.size() == 2 ? a[1].c_str() : nullptr); },
                  arguments, 1);
  if (count >= 2 && count <= 3 && Is(argv[1], "--import") && !arguments[1].empty())
    return Report([](const std::vector<std::string>& a) { return RunImport(a[1], a.size() == 3 ? a[2] : DocumentName); },
                  arguments, 2);
  // A document named on the command line; one whose name begins with "-"
  // after "--".
  std::string namedFile;
  if (count == 2 && Is(argv[1], "--"))
    namedFile = arguments[1];
  else if (count == 1 && argv[1][0] != '-')
    namedFile = arguments[0];
  if (count > 0 && namedFile.empty()) {
    std::fputs(Usage, stderr);
    return 2;
  }

  try {
    StartTerminal();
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
