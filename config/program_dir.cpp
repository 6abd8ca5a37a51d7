// The program's own directory, in front of every file name the program opens.
#include <string>

#include "config/config.h"
#include "screen/screen.h"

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

// Whether a directory name of the path, up to its last separator, is the
// marker.
bool InDevelopmentEnvironment(const std::string& programPath, std::size_t lastSlash) {
  std::size_t start = 0;
  while (start < lastSlash) {
    const std::size_t end = programPath.find_first_of(DirectorySeparators, start);
    if (IsMarkerName(programPath.substr(start, end - start))) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

std::string ProgramDir;

std::string ProgramDirFor(const std::string& programPath) {
  const std::size_t lastSlash = programPath.find_last_of(DirectorySeparators);
  if (lastSlash == std::string::npos || InDevelopmentEnvironment(programPath, lastSlash)) return "";
  return programPath.substr(0, lastSlash + 1);
}
