// The trace's file on POSIX: appended to, created for the user alone, never
// reached through a symbolic link, and never a FIFO, a device or a
// directory, whose writes could block or go where the user did not mean.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "screen/trace.h"

bool TraceFileNamed(std::string& path) {
  const char* named = std::getenv("QUORVAL_TRACE");
  if (named == nullptr || named[0] == '\0') return false;
  path = named;
  return true;
}

void ReportTraceFailure(const std::string& message) { std::fputs(message.c_str(), stderr); }

int OpenTraceFile(const std::string& path, std::string& failure) {
  // Non-blocking: a FIFO without a reader is refused at once, not waited on.
  const int file = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (file < 0) {
    failure = errno == ELOOP ? "a symbolic link, which the trace does not follow" : std::strerror(errno);
    return -1;
  }
  struct stat status {};
  if (fstat(file, &status) < 0 || !S_ISREG(status.st_mode)) {
    failure = "not a regular file";
    close(file);
    return -1;
  }
  return file;
}
