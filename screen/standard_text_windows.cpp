// Text for the standard streams on Windows. A console takes wide characters
// (WriteConsoleW), which show the same whatever its code page; redirected,
// the stream gets the UTF-8 bytes unchanged, with no CR put before a line
// feed, so that a report saved to a file is the same on every system.
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "screen/wide_text.h"
#include "screen/windows_calls.h"

namespace {

// The console takes a large write in pieces: older ones refused more than
// about 64 KiB at once.
constexpr std::size_t ConsolePiece = 8192;

bool HighSurrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

bool WriteToConsole(HANDLE stream, const std::wstring& wide) {
  std::size_t done = 0;
  while (done < wide.size()) {
    std::size_t piece = std::min(wide.size() - done, ConsolePiece);
    // A character of two units is written whole.
    if (piece > 1 && done + piece < wide.size() && HighSurrogate(wide[done + piece - 1])) --piece;
    DWORD written = 0;
    if (!WriteConsoleW(stream, wide.data() + done, static_cast<DWORD>(piece), &written, nullptr) ||
        written == 0) {
      ErrnoOfLastError();
      return false;
    }
    done += written;
  }
  return true;
}

}  // namespace

bool WriteStandardText(bool toError, std::string_view utf8) {
  const HANDLE stream = GetStdHandle(toError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  if (stream == nullptr || stream == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return false;
  }
  DWORD mode = 0;
  if (GetConsoleMode(stream, &mode)) return WriteToConsole(stream, WideOfUtf8(utf8));
  return WriteWhole(stream, utf8);
}
