// The document's files opened for reading on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "document/document.h"

FileRead OpenOrdinaryFile(const std::string& path, int& descriptor, std::size_t& size) {
  // Without O_NONBLOCK a FIFO of that name would hold the open forever;
  // only an ordinary file is read.
  descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) return FileRead::CannotOpen;
  struct stat status {};
  FileRead result = FileRead::Read;
  if (fstat(descriptor, &status) != 0)
    result = FileRead::CannotRead;
  else if (!S_ISREG(status.st_mode))
    result = FileRead::NotOrdinary;
  size = static_cast<std::size_t>(status.st_size);
  if (result != FileRead::Read) {
    CloseOrdinaryFile(descriptor);
    descriptor = -1;
  }
  return result;
}

void CloseOrdinaryFile(int descriptor) {
  const int error = errno;
  close(descriptor);
  errno = error;
}
