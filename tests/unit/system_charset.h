// The system's own CP866 and Unicode letter case, an oracle written apart
// from the program's tables: a slip in either shows. On POSIX systems the C
// library's iconv and case tables, on Windows its code page 866 and its
// case mapping.
#pragma once

#include <cstdint>

// The Unicode character of a CP866 byte; false when the system has none.
bool SystemCp866ToUnicode(uint8_t byte, uint32_t& code);
// The CP866 byte of a Unicode character; false when CP866 lacks it.
bool SystemUnicodeToCp866(uint32_t code, uint8_t& byte);
// The capital, or the small letter, of a Unicode character; the character
// itself when it has none.
uint32_t SystemLetterCase(uint32_t code, bool capital);
