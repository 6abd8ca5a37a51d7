// The trace's file on Windows, named in UTF-16 (the environment's wide form,
// so that a folder's name in any script comes whole): appended to, never
// reached through a link or another reparse point, which is opened itself
// and refused, and only a file on a disk, never a device (NUL, CON) or a
// pipe. It is bound to a runtime descriptor in binary mode.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "screen/trace.h"
#include "screen/wide_text.h"
#include "screen/windows_calls.h"

namespace {

// Why the handle is not a file the trace may write, or nullptr.
const char* Refusal(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return "not a regular file";
  if ((information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
    return "a link, which the trace does not follow";
  return nullptr;
}

}  // namespace

bool TraceFileNamed(std::string& path) {
  std::wstring named(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetEnvironmentVariableW(L"QUORVAL_TRACE", &named[0], static_cast<DWORD>(named.size()));
    if (length == 0) return false;
    if (length < named.size()) {
      path = Utf8OfWide(std::wstring_view(named.data(), length));
      return true;
    }
    named.resize(length);
  }
}

void ReportTraceFailure(const std::string& message) { WriteStandardText(true, message); }

int OpenTraceFile(const std::string& path, std::string& failure) {
  // FILE_APPEND_DATA alone: every write goes to the end, whoever else
  // writes. Backup semantics only so that a directory opens, to be refused
  // as what it is.
  const HANDLE file = CreateFileW(WideOfUtf8(path).c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                                  nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ErrnoOfLastError();
    failure = std::strerror(errno);
    return -1;
  }
  if (const char* refusal = Refusal(file)) {
    failure = refusal;
    CloseHandle(file);
    return -1;
  }
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
  if (descriptor < 0) {
    failure = std::strerror(errno);
    CloseHandle(file);
  }
  return descriptor;
}
