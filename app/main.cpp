// quorval: a viewer for the echomail policy document of a FidoNet region.
#include <cstdio>
#include <cstring>
#include <exception>

#include "app/app.h"
#include "config/config.h"
#include "screen/screen.h"
#include "screen/terminal/terminal.h"

namespace {

constexpr char Usage[] = "usage: quorval [--help | --version]\n";

void PrintHelp() {
  std::fputs(Usage, stdout);
  std::fputs(
      "\nShows the policy document k73qv.txt that lies beside the program, full-screen\n"
      "on an 80 x 25 terminal. F1 shows the keys; Esc or F10 in the contents leaves.\n",
      stdout);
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
  if (argc > 1) {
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
    return RunViewerUntilGone();
  } catch (const std::exception& failure) {
    // Out of memory, say: restore the terminal before the report.
    FailProgram(failure.what());
  }
}
