/*
 * Maps the test helpers onto Windows calls, widening UTF-8 names and values first; a null value
 * deletes the variable.
 */
#include <windows.h>

#include <io.h>

#include <string>

#include "process_calls.h"
#include "screen/wide_text.h"

void SetVariable(const char* name, const char* value) {
  const std::wstring wideValue = value == nullptr ? L"" : WideOfUtf8(value);
  SetEnvironmentVariableW(WideOfUtf8(name).c_str(), value == nullptr ? nullptr : wideValue.c_str());
}

void CloseDescriptor(int descriptor) { _close(descriptor); }
