// The existence test of the files the program looks for.
#include <sys/stat.h>

#include "config/config.h"

bool FileExists(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}
