// The communication area on Windows, kept in a small file: quorval\memo in
// the user's local application data (%LOCALAPPDATA%), or in the temporary
// directory where that is not set. Both lie in the user's profile, which
// only the user may enter.
//
// Windows keeps no file until the machine restarts: the memo carries the
// time the machine started after the area's 16 bytes, and a memo from an
// earlier start reads as an area without the marker. It is replaced in one
// rename, so that a crash never leaves half of one, and never read through
// a link or any other reparse point. Any failure reads as an area without
// the marker, and a memo that cannot be written is dropped, as on Linux.
#include <windows.h>

#include <cstring>
#include <string>

#include "screen/screen.h"

namespace {

constexpr size_t BootTimeBytes = 8;
constexpr size_t MemoBytes = CommAreaBytes + BootTimeBytes;
// The start time is worked out from two clocks read one after the other,
// and the wall clock may be corrected while the machine runs: times this
// close are the same start.
constexpr uint64_t SameStartTolerance = 60ull * 10'000'000;  // 100 ns units

// When the machine started, in 100 ns units since 1601: now less the time
// it has been running.
uint64_t StartOfMachine() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const uint64_t wall = (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  return wall - GetTickCount64() * 10'000;
}

bool SameStart(uint64_t stored, uint64_t current) {
  return (stored > current ? stored - current : current - stored) <= SameStartTolerance;
}

bool AbsolutePath(const std::wstring& path) {
  return (path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/')) ||
         (path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\');
}

std::wstring Environment(const wchar_t* name) {
  std::wstring value(256, L'\0');
  for (;;) {
    const DWORD length = GetEnvironmentVariableW(name, &value[0], static_cast<DWORD>(value.size()));
    if (length == 0) return L"";
    if (length < value.size()) return value.substr(0, length);
    value.resize(length);
  }
}

std::wstring WithSeparator(std::wstring path) {
  if (!path.empty() && path.back() != L'\\' && path.back() != L'/') path += L'\\';
  return path;
}

std::wstring MemoDirectoryPath() {
  std::wstring base = Environment(L"LOCALAPPDATA");
  if (!AbsolutePath(base)) {
    wchar_t temporary[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temporary);
    base = length > 0 && length <= MAX_PATH ? std::wstring(temporary, length) : L"";
  }
  if (!AbsolutePath(base)) return L"";
  return WithSeparator(base) + L"quorval";
}

// The memo directory, made when it is missing; empty when it is not a
// directory of its own (a link planted in its place, a file).
std::wstring MemoDirectory() {
  const std::wstring path = MemoDirectoryPath();
  if (path.empty()) return L"";
  CreateDirectoryW(path.c_str(), nullptr);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
    return L"";
  return path + L"\\";
}

uint64_t LittleEndian(const uint8_t* bytes) {
  uint64_t value = 0;
  for (size_t i = BootTimeBytes; i-- > 0;) value = (value << 8) | bytes[i];
  return value;
}

bool ReadMemo(const std::wstring& path, uint8_t memo[MemoBytes]) {
  // A link opens as itself, and is refused; sharing every access, so that
  // another run writing its memo meanwhile cannot fail ours.
  const HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION information{};
  DWORD got = 0;
  uint8_t extra = 0;
  const bool complete =
      GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &information) &&
      (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 &&
      information.nFileSizeHigh == 0 && information.nFileSizeLow == MemoBytes &&
      ReadFile(file, memo, MemoBytes, &got, nullptr) && got == MemoBytes &&
      ReadFile(file, &extra, 1, &got, nullptr) && got == 0;
  CloseHandle(file);
  return complete;
}

// A temporary file of our own beside the memo: made new, so that nothing
// planted at its name is written through or removed.
HANDLE CreateTemporary(const std::wstring& directory, std::wstring& path) {
  for (unsigned attempt = 0; attempt < 16; ++attempt) {
    path = directory + L"memo." + std::to_wstring(GetCurrentProcessId()) + L"." +
           std::to_wstring(attempt);
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

void WriteMemo(const std::wstring& directory, const uint8_t bytes[CommAreaBytes]) {
  uint8_t memo[MemoBytes];
  std::memcpy(memo, bytes, CommAreaBytes);
  uint64_t start = StartOfMachine();
  for (size_t i = 0; i < BootTimeBytes; ++i, start >>= 8)
    memo[CommAreaBytes + i] = static_cast<uint8_t>(start & 0xFF);
  std::wstring temporary;
  const HANDLE file = CreateTemporary(directory, temporary);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  const bool complete = WriteFile(file, memo, MemoBytes, &written, nullptr) &&
                        written == MemoBytes && FlushFileBuffers(file);
  const bool closed = CloseHandle(file) != 0;
  const std::wstring path = directory + L"memo";
  if (!complete || !closed ||
      !MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    DeleteFileW(temporary.c_str());
}

}  // namespace

void ReadCommArea(uint8_t bytes[CommAreaBytes]) {
  uint8_t memo[MemoBytes] = {};
  const std::wstring directory = MemoDirectory();
  if (directory.empty() || !ReadMemo(directory + L"memo", memo) ||
      !SameStart(LittleEndian(memo + CommAreaBytes), StartOfMachine()))
    std::memset(memo, 0, sizeof memo);
  std::memcpy(bytes, memo, CommAreaBytes);
}

void WriteCommArea(const uint8_t bytes[CommAreaBytes]) {
  const std::wstring directory = MemoDirectory();
  if (!directory.empty()) WriteMemo(directory, bytes);
}
