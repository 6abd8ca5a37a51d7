// The two ways the program writes a file, on Windows: a block appended to
// one that may exist, and a new file that must not; the removal of a name;
// whether the report's standard output is there to be written; and the
// write loop of a handle, which the standard streams use too. Names
// are UTF-16 at the call. FILE_FLAG_OPEN_REPARSE_POINT opens a link (or any
// other reparse point) itself, never what it points at, so that it can be
// refused or removed as what it is.
#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "screen/screen.h"
#include "screen/wide_text.h"
#include "screen/windows_calls.h"

namespace {

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool Information(HANDLE file, BY_HANDLE_FILE_INFORMATION& information) {
  return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &information) != 0;
}

// Removes the file or link the handle (opened with DELETE) is open on, by
// the handle: whatever was put at its name meanwhile stays.
bool RemoveOpened(HANDLE file) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  if (SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition)) return true;
  ErrnoOfLastError();
  return false;
}

}  // namespace

bool WriteWhole(HANDLE file, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const auto asked = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, asked, &written, nullptr)) {
      ErrnoOfLastError();
      return false;
    }
    if (written == 0) {
      errno = EIO;
      return false;
    }
    done += written;
  }
  return true;
}

bool AppendToFile(const std::string& path, std::string_view bytes) {
  // FILE_APPEND_DATA without FILE_WRITE_DATA: every write goes to the end of
  // the file as it stands then, whoever else appends.
  const HANDLE file = CreateFileW(WideOfUtf8(path).c_str(), FILE_APPEND_DATA, ShareAll, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // Only an ordinary file of one name: a hard link planted at the name would
  // have the block appended to the file it shares with another name.
  BY_HANDLE_FILE_INFORMATION information{};
  const bool ordinary =
      Information(file, information) &&
      (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 &&
      information.nNumberOfLinks == 1;
  const bool written = ordinary && WriteWhole(file, bytes);
  const bool closed = CloseHandle(file) != 0;
  return written && closed;
}

NewFile CreateFileWith(const std::string& path, std::string_view bytes) {
  // CREATE_NEW fails on any name that exists; with the reparse point opened
  // itself, a link at the name exists, dangling or not.
  const HANDLE file = CreateFileW(WideOfUtf8(path).c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    ErrnoOfLastError();
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? NewFile::Exists : NewFile::CannotCreate;
  }
  if (WriteWhole(file, bytes)) {
    if (CloseHandle(file)) return NewFile::Written;
    ErrnoOfLastError();
    const int error = errno;
    RemoveName(path);
    errno = error;
    return NewFile::CannotWrite;
  }
  const int error = errno;
  RemoveOpened(file);
  CloseHandle(file);
  errno = error;
  return NewFile::CannotWrite;
}

bool RemoveName(const std::string& path) {
  const HANDLE file = CreateFileW(WideOfUtf8(path).c_str(), DELETE | FILE_READ_ATTRIBUTES, ShareAll, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    ErrnoOfLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  }
  BY_HANDLE_FILE_INFORMATION information{};
  bool removed = false;
  if (!GetFileInformationByHandle(file, &information))
    ErrnoOfLastError();
  else if ((information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ==
           FILE_ATTRIBUTE_DIRECTORY)
    errno = EISDIR;  // a directory, not a link to one
  else
    removed = RemoveOpened(file);
  const int error = errno;
  CloseHandle(file);
  errno = error;
  return removed;
}

bool StandardOutputOpen() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  return output != nullptr && output != INVALID_HANDLE_VALUE;
}
