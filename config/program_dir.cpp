// The program's own directory, in front of every file name the program opens.
#include <unistd.h>

#include <string>

#include "config/config.h"

namespace {

// Not a part of any ordinary install path. A program whose path holds it
// runs inside the development environment and takes its files from the
// current directory.
const std::string DevelopmentMarker = "QDE";

}  // namespace

std::string ProgramDir;

void GetProgramPath(std::string& buffer) {
  // The kernel records the program's file with every link resolved. The
  // whole path counts: a cut one would name a wrong directory.
  std::string path(256, '\0');
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", &path[0], path.size());
    if (length < 0) {
      buffer.clear();
      return;
    }
    if (static_cast<std::size_t>(length) < path.size()) {
      buffer = path.substr(0, static_cast<std::size_t>(length));
      return;
    }
    path.resize(2 * path.size());
  }
}

std::string ProgramDirFor(const std::string& programPath) {
  if (programPath.find(DevelopmentMarker) != std::string::npos) return "";
  const std::size_t lastSlash = programPath.rfind('/');
  if (lastSlash == std::string::npos) return "";
  return programPath.substr(0, lastSlash + 1);
}
