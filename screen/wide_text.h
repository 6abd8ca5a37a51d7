// Names and text between the program, which keeps them in UTF-8, and
// Windows, which takes and gives them in UTF-16: converted only at the call.
#pragma once

#include <string>
#include <string_view>

// UTF-16 as UTF-8. Windows names may hold a surrogate without its pair: it
// becomes its own three bytes (as in WTF-8), so that every name comes back
// whole.
std::string Utf8OfWide(std::wstring_view wide);
// UTF-8 as UTF-16, such a three-byte surrogate as itself; a byte that
// belongs to no character becomes U+FFFD.
std::wstring WideOfUtf8(std::string_view utf8);
