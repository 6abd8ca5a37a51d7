/*
 * Answers the charset questions with iconv and the C library's case functions. Both conversions go
 * through Convert, which opens and closes a converter for each call.
 */
#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include "system_charset.h"

namespace {

bool Convert(const char* to, const char* from, char* in, std::size_t inSize, char* out, std::size_t outSize) {
  const iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  // Success needs the input used up as well as no error from iconv.
  const bool converted =
      iconv(converter, &in, &inSize, &out, &outSize) != static_cast<std::size_t>(-1) && inSize == 0;
  iconv_close(converter);
  return converted;
}

}  // namespace

bool SystemCp866ToUnicode(uint8_t byte, uint32_t& code) {
  char in[1] = {static_cast<char>(byte)};
  code = 0;
  return Convert("UTF-32LE", "CP866", in, 1, reinterpret_cast<char*>(&code), sizeof code);
}

// The code is passed as its own four bytes in memory, which UTF-32LE describes on a little-endian
// machine.
bool SystemUnicodeToCp866(uint32_t code, uint8_t& byte) {
  char out[1] = {0};
  if (!Convert("CP866", "UTF-32LE", reinterpret_cast<char*>(&code), sizeof code, out, 1)) return false;
  byte = static_cast<uint8_t>(out[0]);
  return true;
}

uint32_t SystemLetterCase(uint32_t code, bool capital) {
  // Made once and kept for the whole run. If the system lacks this locale, characters come back
  // unchanged.
  static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (unicode == static_cast<locale_t>(nullptr)) return code;
  const auto character = static_cast<wint_t>(code);
  return static_cast<uint32_t>(capital ? towupper_l(character, unicode) : towlower_l(character, unicode));
}
