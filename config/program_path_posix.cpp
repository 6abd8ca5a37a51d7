// The full path of the program's own file, as Linux records it.
#include <unistd.h>

#include <string>

#include "config/config.h"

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
