// Reading UTF-8 by hand, for the document's text and for Windows' names:
// one decoder, strict where the text must be UTF-8, lenient where a name
// may hold what UTF-8 refuses.
#pragma once

#include <cstddef>
#include <string_view>

// Whether a lone surrogate (D800h-DFFFh) in three bytes is a character.
// UTF-8 refuses it; WTF-8, which carries a Windows name holding one whole,
// keeps it.
enum class Surrogates { Refused, Kept };

// The character that starts at bytes[at] and the bytes it takes; false,
// length 1, where none starts there: a byte that cannot lead, a character
// cut short, an overlong form, one beyond U+10FFFF, or a refused surrogate.
bool DecodeUtf8(std::string_view bytes, std::size_t at, char32_t& character, std::size_t& length,
                Surrogates surrogates = Surrogates::Refused);
