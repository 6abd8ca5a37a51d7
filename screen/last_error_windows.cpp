// Windows' error codes as errno values, for the messages that name why a
// file could not be opened, read, written or removed.
#include <windows.h>

#include <cerrno>

#include "screen/windows_calls.h"

namespace {

struct ErrorMeaning {
  DWORD error;
  int errnoValue;
};

// Searched from the top until a code matches; several codes may share one errno value, as a
// missing file and a missing path both give ENOENT.
constexpr ErrorMeaning Meanings[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},       {ERROR_PATH_NOT_FOUND, ENOENT},
    {ERROR_INVALID_NAME, ENOENT},         {ERROR_INVALID_DRIVE, ENOENT},
    {ERROR_BAD_NETPATH, ENOENT},          {ERROR_BAD_NET_NAME, ENOENT},
    {ERROR_DIRECTORY, ENOTDIR},           {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_SHARING_VIOLATION, EACCES},    {ERROR_LOCK_VIOLATION, EACCES},
    {ERROR_PRIVILEGE_NOT_HELD, EPERM},    {ERROR_FILE_EXISTS, EEXIST},
    {ERROR_ALREADY_EXISTS, EEXIST},       {ERROR_DISK_FULL, ENOSPC},
    {ERROR_HANDLE_DISK_FULL, ENOSPC},     {ERROR_WRITE_PROTECT, EROFS},
    {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},    {ERROR_OUTOFMEMORY, ENOMEM},
    {ERROR_TOO_MANY_OPEN_FILES, EMFILE},  {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
    {ERROR_DIR_NOT_EMPTY, ENOTEMPTY},     {ERROR_BROKEN_PIPE, EPIPE},
    {ERROR_NO_DATA, EPIPE},               {ERROR_INVALID_HANDLE, EBADF},
};

}  // namespace

// Must run straight after the failed call, since another Windows call in between may replace the
// error it reads. It sets errno on every path, so an older value never remains.
void ErrnoOfLastError() {
  const DWORD error = GetLastError();
  for (const ErrorMeaning& meaning : Meanings)
    if (meaning.error == error) {
      errno = meaning.errnoValue;
      return;
    }
  // A code the table lacks becomes EIO, so the caller still finds an error.
  errno = EIO;
}
