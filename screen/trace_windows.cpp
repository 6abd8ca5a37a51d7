// The trace's file on Windows: a C runtime descriptor in binary mode,
// appended to, not inherited, and only a file on a disk.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "screen/trace.h"

int OpenTraceFile(const char* path, std::string& failure) {
  const int file = _open(path, _O_WRONLY | _O_APPEND | _O_CREAT | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
  if (file < 0) {
    failure = std::strerror(errno);
    return -1;
  }
  struct _stat64 status {};
  if (_fstat64(file, &status) < 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
    failure = "not a regular file";
    _close(file);
    return -1;
  }
  return file;
}
