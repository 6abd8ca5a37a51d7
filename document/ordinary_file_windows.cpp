// The document's files opened for reading on Windows: by their UTF-16 names,
// only a file on disk (a pipe, a console or another device would wait for
// input, or never end), bound to a runtime descriptor in binary mode, as the
// text mode would drop the carriage returns and end the file at a Ctrl-Z.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdint>

#include "document/document.h"
#include "screen/wide_text.h"
#include "screen/windows_calls.h"

namespace {

// A file on disk that is no directory: what the reader reads.
bool OrdinaryFile(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION information{};
  return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &information) != 0 &&
         (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

FileRead OpenOrdinaryFile(const std::string& path, int& descriptor, std::size_t& size) {
  descriptor = -1;
  // Backup semantics only so that a directory opens, to be told apart from
  // a file that cannot be opened, as on other systems; it is never read.
  const HANDLE file = CreateFileW(WideOfUtf8(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ErrnoOfLastError();
    return FileRead::CannotOpen;
  }
  LARGE_INTEGER length{};
  FileRead result = FileRead::Read;
  if (!OrdinaryFile(file))
    result = FileRead::NotOrdinary;
  else if (!GetFileSizeEx(file, &length)) {
    ErrnoOfLastError();
    result = FileRead::CannotRead;
  }
  if (result == FileRead::Read) {
    descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
    if (descriptor < 0) result = FileRead::CannotRead;
  }
  if (result == FileRead::Read) {
    size = static_cast<std::size_t>(length.QuadPart);
    return result;
  }
  const int error = errno;
  CloseHandle(file);
  errno = error;
  return result;
}

void CloseOrdinaryFile(int descriptor) {
  const int error = errno;
  _close(descriptor);
  errno = error;
}
