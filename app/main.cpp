// quorval: a viewer for the echomail policy document of a FidoNet region.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/document_check.h"
#include "config/config.h"
#include "screen/device.h"
#include "screen/screen.h"

namespace {

constexpr char Usage[] = "usage: quorval [--help | --version | --check [FILE]]\n";

void PrintHelp() {
  std::fputs(Usage, stdout);
  std::fputs(
      "\nShows the policy document k73qv.txt that lies beside the program, full-screen\n"
      "on an 80 x 25 terminal. F1 shows the keys; Esc or F10 in the contents leaves.\n"
      "\n"
      "--check [FILE]  report what the viewer makes of FILE (without FILE, of the\n"
      "                document beside the program): why it would refuse it, or its\n"
      "                contents, and the places that show otherwise than meant.\n"
      "                Needs no terminal. Status 0: it loads; 1: it is refused.\n",
      stdout);
}

// quorval --check: the report through the screen's glyphs, so that no byte
// of the document or of the file name reaches the terminal as a control.
int RunCheck(const char* file) {
  // The character set the screen would use (a bad override is a usage
  // error here too).
  ChooseDeviceCharset();
  std::vector<std::string> report;
  const int status = CheckFile(file, report);
  std::string output;
  for (const std::string& line : report) {
    for (const char byte : line) output += DeviceGlyphBytes(static_cast<uint8_t>(byte));
    output += '\n';
  }
  std::fwrite(output.data(), 1, output.size(), stdout);
  std::fflush(stdout);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    PrintHelp();
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("quorval %s\n", QUORVAL_VERSION);
    return 0;
  }
  if (argc >= 2 && argc <= 3 && std::strcmp(argv[1], "--check") == 0) {
    try {
      return RunCheck(argc == 3 ? argv[2] : nullptr);
    } catch (const std::exception& failure) {
      std::fprintf(stderr, "quorval: %s\n", failure.what());
      return 1;
    }
  }
  if (argc > 1) {
    std::fputs(Usage, stderr);
    return 2;
  }

  try {
    StartDevice();
  } catch (const ConsoleGone& gone) {
    // Lost before anything was read: the memo on file is still the right one.
    return gone.status;
  }
  try {
    return RunViewerUntilGone();
  } catch (const std::exception& failure) {
    // Out of memory, say: restore the terminal before the report.
    FailProgram(failure.what());
  }
}
