#include "bench/callgrind_count.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

std::string OutFile(const std::string& directory) { return directory + "/callgrind.out"; }

}  // namespace

PtyOptions UnderCallgrind(const PtyOptions& options, const std::string& directory) {
  PtyOptions wrapped = options;
  wrapped.argv = {VALGRIND_PROGRAM, "--tool=callgrind", "--callgrind-out-file=" + OutFile(directory),
                  "--log-file=" + directory + "/valgrind.log"};
  wrapped.argv.insert(wrapped.argv.end(), options.argv.begin(), options.argv.end());
  return wrapped;
}

double CountedInstructions(const std::string& directory) {
  std::ifstream file(OutFile(directory));
  std::string line;
  while (std::getline(file, line)) {
    if (line.rfind("summary:", 0) != 0) continue;
    std::istringstream value(line.substr(8));
    double count = 0;
    if (value >> count) return count;
  }
  throw std::runtime_error("no callgrind summary in " + OutFile(directory));
}
