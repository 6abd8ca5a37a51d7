// The two ways the program writes a file: a block appended to one that may
// exist, and a new file that must not; the removal of a name; and whether
// the report's standard output is there to be written.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "screen/screen.h"

bool AppendToFile(const std::string& path, std::string_view bytes) {
  // O_NOFOLLOW: no symbolic link planted at the name is followed. O_NONBLOCK:
  // a FIFO would hold the open until a reader came, with no key taken.
  const int file = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (file < 0) return false;
  struct stat status {};
  // A hard link planted at the name would have the block appended to the
  // file it shares with another name.
  const bool ordinary = fstat(file, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1;
  const bool written = ordinary && WriteAll(file, bytes.data(), bytes.size());
  // Some file systems report a failed write only at close; close exactly once,
  // since the descriptor is gone after close whatever it returns.
  const bool closed = close(file) == 0;
  return written && closed;
}

NewFile CreateFileWith(const std::string& path, std::string_view bytes) {
  // O_EXCL with O_CREAT fails on any name that exists, a link included,
  // dangling or not: nothing is replaced, nothing written through a link.
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (file < 0) return errno == EEXIST ? NewFile::Exists : NewFile::CannotCreate;
  const bool written = WriteAll(file, bytes.data(), bytes.size());
  int error = errno;
  const bool closed = close(file) == 0;
  if (written && closed) return NewFile::Written;
  if (written) error = errno;
  unlink(path.c_str());
  errno = error;
  return NewFile::CannotWrite;
}

bool RemoveName(const std::string& path) { return unlink(path.c_str()) == 0 || errno == ENOENT; }

bool StandardOutputOpen() { return fcntl(STDOUT_FILENO, F_GETFD) != -1; }
