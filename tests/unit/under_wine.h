// Whether a Windows test runs under wine, whose links and reparse points
// behave as on Linux, not as on Windows: what relies on Windows' rules for
// them is not tried there (wine follows a link that Windows opens itself,
// and deletes the target of a link that Windows removes).
#pragma once

#include <windows.h>

inline bool UnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}
