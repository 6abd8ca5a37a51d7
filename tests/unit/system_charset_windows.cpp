/*
 * Answers the charset questions one UTF-16 unit at a time with the Windows conversion and
 * case-mapping calls.
 */
#include <windows.h>

#include "system_charset.h"

namespace {

constexpr UINT Cp866 = 866;

}  // namespace

bool SystemCp866ToUnicode(uint8_t byte, uint32_t& code) {
  const char in = static_cast<char>(byte);
  wchar_t out = 0;
  if (MultiByteToWideChar(Cp866, MB_ERR_INVALID_CHARS, &in, 1, &out, 1) != 1) return false;
  code = static_cast<uint16_t>(out);
  return true;
}

bool SystemUnicodeToCp866(uint32_t code, uint8_t& byte) {
  // A character above 0xFFFF doesn't fit one wchar_t, and the cast below would turn it into
  // another character.
  if (code > 0xFFFF) return false;
  const auto in = static_cast<wchar_t>(code);
  char out = 0;
  // A replaced character also counts as one byte written, so only this flag tells it from a real
  // conversion.
  BOOL defaulted = FALSE;
  // No best fit: a character CP866 lacks is no byte, not its look-alike.
  if (WideCharToMultiByte(Cp866, WC_NO_BEST_FIT_CHARS, &in, 1, &out, 1, nullptr, &defaulted) != 1 || defaulted)
    return false;
  byte = static_cast<uint8_t>(out);
  return true;
}

uint32_t SystemLetterCase(uint32_t code, bool capital) {
  if (code > 0xFFFF) return code;
  const auto in = static_cast<wchar_t>(code);
  wchar_t out = in;
  if (LCMapStringEx(LOCALE_NAME_INVARIANT, capital ? LCMAP_UPPERCASE : LCMAP_LOWERCASE, &in, 1, &out, 1, nullptr,
                    nullptr, 0) != 1)
    return code;
  return static_cast<uint16_t>(out);
}
