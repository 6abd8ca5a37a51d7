// The PC's CP866 screen characters as Unicode, for every device that shows
// the screen memory or takes typed text, and for the texts the compiler
// turns into CP866 (cp866_text.h).
//
// Our own table rather than iconv's: iconv turns 00h-1Fh into control codes,
// where the PC screen shows ☺ ☻ ♥ ... and never obeys them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace cp866_halves {

// 00h blank, 01h-1Fh the PC's glyphs, 20h-7Eh ASCII, 7Fh ⌂.
inline constexpr char32_t LowerHalf[] =
    U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
    U" !\"#$%&'()*+,-./0123456789:;<=>?"
    U"@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    U"`abcdefghijklmnopqrstuvwxyz{|}~⌂";
// 80h-FFh; FFh, the no-break space, shows as a blank.
inline constexpr char32_t UpperHalf[] =
    U"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
    U"абвгдежзийклмноп"
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
    U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"рстуфхцчшщъыьэюя"
    U"ЁёЄєЇїЎў°∙·√№¤■ ";
static_assert(sizeof LowerHalf / sizeof LowerHalf[0] == 128 + 1, "one character a byte");
static_assert(sizeof UpperHalf / sizeof UpperHalf[0] == 128 + 1, "one character a byte");

}  // namespace cp866_halves

// The character the PC shows for each CP866 byte, as a Unicode code point.
inline constexpr std::array<char32_t, 256> Cp866Glyphs = [] {
  std::array<char32_t, 256> glyphs{};
  for (std::size_t byte = 0; byte < 128; ++byte) {
    glyphs[byte] = cp866_halves::LowerHalf[byte];
    glyphs[128 + byte] = cp866_halves::UpperHalf[byte];
  }
  return glyphs;
}();

// The character the PC shows for a CP866 byte: 00h and FFh are blanks,
// 01h-1Fh and 7Fh the PC's glyphs.
constexpr char32_t Cp866Glyph(uint8_t byte) { return Cp866Glyphs[byte]; }
// A character of the Basic Multilingual Plane, where every CP866 character
// lies, in UTF-8: one to three bytes.
struct Utf8Code {
  char bytes[3];
  uint8_t size;
};
constexpr Utf8Code Utf8Of(char32_t c) {
  if (c < 0x80) return Utf8Code{{static_cast<char>(c), 0, 0}, 1};
  if (c < 0x800)
    return Utf8Code{{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F)), 0}, 2};
  return Utf8Code{{static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                   static_cast<char>(0x80 | (c & 0x3F))},
                  3};
}

// The CP866 byte of a typed character (the no-break space is FFh); false
// when CP866 lacks the character.
bool Cp866OfCharacter(char32_t character, uint8_t& byte);
