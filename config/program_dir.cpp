// The program's own directory, in front of every file name the program opens.
#include <unistd.h>

#include <string>

#include "config/config.h"

namespace {

// A directory named QDE, or with a name that ends in -QDE (build-QDE), holds
// the development environment: a program under it takes its files from the
// current directory. Only a whole name counts: the letters inside a longer
// one (SQDEMO) are an ordinary directory, whose files must stay its own.
const std::string DevelopmentMarker = "QDE";
const std::string MarkerSuffix = "-" + DevelopmentMarker;

bool IsMarkerName(const std::string& name) {
  return name == DevelopmentMarker ||
         (name.size() >= MarkerSuffix.size() &&
          name.compare(name.size() - MarkerSuffix.size(), MarkerSuffix.size(), MarkerSuffix) == 0);
}

// Whether a directory name of the path, up to its last "/", is the marker.
bool InDevelopmentEnvironment(const std::string& programPath, std::size_t lastSlash) {
  std::size_t start = 0;
  while (start < lastSlash) {
    const std::size_t end = programPath.find('/', start);
    if (IsMarkerName(programPath.substr(start, end - start))) return true;
    start = end + 1;
  }
  return false;
}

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
  const std::size_t lastSlash = programPath.rfind('/');
  if (lastSlash == std::string::npos || InDevelopmentEnvironment(programPath, lastSlash)) return "";
  return programPath.substr(0, lastSlash + 1);
}
