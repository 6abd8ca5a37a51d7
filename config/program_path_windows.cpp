// The full path of the program's own file, as Windows loaded it, in UTF-8.
#include <windows.h>

#include <string>

#include "config/config.h"
#include "screen/wide_text.h"

void GetProgramPath(std::string& buffer) {
  // The whole path counts: a cut one would name a wrong directory. It may
  // be longer than MAX_PATH (a \\?\ path).
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
    if (length == 0) {
      buffer.clear();
      return;
    }
    if (length < path.size()) {
      buffer = Utf8OfWide(std::wstring_view(path.data(), length));
      return;
    }
    path.resize(2 * path.size());
  }
}
