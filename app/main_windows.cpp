// The program's entry on Windows: the arguments of the wide command line,
// so that a file named in any script reaches the program whole (the ANSI
// command line would turn the letters of other code pages into "?"); kept
// in UTF-8 from here on, and turned back into UTF-16 only at each call.
#include <string>
#include <vector>

#include "app/app.h"
#include "screen/wide_text.h"

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(Utf8OfWide(argv[i]));
  return RunCommandLine(arguments);
}
