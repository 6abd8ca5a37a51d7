// CP866 text written in the source as UTF-8, converted by the compiler.
//
// The screen's texts are CP866, one byte a character; written as escapes
// they can be neither read nor changed. Cp866("Выход") gives the same bytes
// from readable text. Evaluated for a constexpr variable it runs at compile
// time, and a character that CP866 lacks, or bytes that are no UTF-8, stop
// the compile there (a call to NotInCp866 or NotUtf8, which no constant
// expression may make). The byte FFh, never part of UTF-8, stands for itself:
// the colour switch and the message separator are written \xFF as ever.
#pragma once

#include <cstddef>
#include <string_view>

#include "screen/cp866.h"

// The compilers' narrow literals are UTF-8, which this reads.
static_assert(sizeof("Ж") == 3 && "Ж"[0] == '\xD0' && "Ж"[1] == '\x96', "narrow literals must be UTF-8");

// Not constexpr: a constant expression that reaches one fails to compile,
// and the compiler names it.
inline void NotInCp866() {}
inline void NotUtf8() {}
inline void LongerThanItsRoom() {}

// Up to Capacity bytes of CP866 text, a NUL after them. A text converts to
// a larger room, so that the texts of a table can share one type.
template <std::size_t Capacity>
struct Cp866Text {
  char bytes[Capacity + 1] = {};
  std::size_t size = 0;

  constexpr Cp866Text() = default;
  template <std::size_t Other>
  constexpr Cp866Text(const Cp866Text<Other>& text) {
    if (text.size > Capacity) LongerThanItsRoom();
    for (; size < text.size && size < Capacity; ++size) bytes[size] = text.bytes[size];
  }

  constexpr std::string_view View() const { return std::string_view(bytes, size); }
  constexpr operator std::string_view() const { return View(); }
};

// The CP866 byte of a character; '?' for one it lacks (at run time: at
// compile time that is an error).
constexpr char Cp866Byte(char32_t character) {
  if (character < 0x80) return static_cast<char>(character);
  if (character == 0x00A0) return '\xFF';
  for (std::size_t byte = 0x80; byte < 0xFF; ++byte)
    if (Cp866Glyphs[byte] == character) return static_cast<char>(byte);
  NotInCp866();
  return '?';
}

// UTF-8 text as CP866. Malformed UTF-8 gives '?' (at compile time an error).
template <std::size_t N>
constexpr Cp866Text<N - 1> Cp866(const char (&utf8)[N]) {
  Cp866Text<N - 1> text;
  const std::size_t end = N - 1;  // the literal's NUL is no text
  std::size_t i = 0;
  while (i < end) {
    const auto lead = static_cast<unsigned char>(utf8[i++]);
    if (lead < 0x80 || lead == 0xFF) {
      text.bytes[text.size++] = static_cast<char>(lead);
      continue;
    }
    // Two or three bytes: CP866 has nothing beyond U+FFFF. The shortest
    // form only, so that no byte hides in a longer one.
    const std::size_t following = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : 0;
    char32_t character = static_cast<char32_t>(following == 1 ? lead & 0x1F : lead & 0x0F);
    bool wellFormed = following > 0;
    for (std::size_t k = 0; wellFormed && k < following; ++k, ++i) {
      const int next = i < end ? static_cast<unsigned char>(utf8[i]) : 0;
      wellFormed = (next & 0xC0) == 0x80;
      character = character << 6 | static_cast<char32_t>(next & 0x3F);
    }
    if (!wellFormed || character < (following == 1 ? 0x80 : 0x800)) {
      NotUtf8();
      text.bytes[text.size++] = '?';
    } else {
      text.bytes[text.size++] = Cp866Byte(character);
    }
  }
  return text;
}
