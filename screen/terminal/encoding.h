// The terminal's character set and the form of its colours: what the screen
// memory's bytes and attributes become on the way to the terminal, and how
// the text typed at it is read. One record, chosen at the start (and again
// when the start's probe tells an 8-bit terminal).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "screen/cp866.h"

// SingleByte: another single-byte set that holds the Russian letters
// (ISO-8859-5, CP1251, KOI8-U, ...), through iconv. EightBit: a terminal
// that showed a two-byte UTF-8 character as two cells, of a set no name
// told: shown in ASCII, never a byte above 7Fh; typed text read as Latin-1.
enum class TerminalEncoding { Utf8, Koi8r, Cp866, SingleByte, Ascii, EightBit };

// How the terminal is told a colour.
enum class ColourForm {
  Palette,      // palette indices, bright foregrounds as 90-97
  BoldPalette,  // palette indices, bright foregrounds as bold (the Linux console)
  Cube,         // the nearest entries of the 256-colour cube
  TrueColour,   // the PC's own colours, 24 bits
};

// A glyph's bytes in a slot of fixed size, so that a run of cells is
// encoded with one copy of a whole slot per cell: the first `size` bytes,
// at most three (UTF-8 of the Basic Multilingual Plane), the rest zero.
struct GlyphCode {
  char bytes[4];
  uint8_t size;
  bool blank;  // the glyph is a blank: its foreground does not show
};
using GlyphCodes = std::array<GlyphCode, 256>;

// The glyphs in UTF-8, which has every one of them.
inline constexpr GlyphCodes Utf8GlyphCodes = [] {
  GlyphCodes codes{};
  for (std::size_t byte = 0; byte < 256; ++byte) {
    const char32_t c = Cp866Glyphs[byte];
    const Utf8Code utf8 = Utf8Of(c);
    GlyphCode& code = codes[byte];
    for (std::size_t i = 0; i < utf8.size; ++i) code.bytes[i] = utf8.bytes[i];
    code.size = utf8.size;
    code.blank = c == U' ';
  }
  return codes;
}();

struct Encoding {
  TerminalEncoding encoding = TerminalEncoding::Utf8;
  // The bytes that show each CP866 byte: one cell, a visible stand-in where
  // the encoding lacks the glyph, never a control byte.
  GlyphCodes glyphs = Utf8GlyphCodes;
  // 80h-FFh of a single-byte set (KOI8-R, SingleByte) as Unicode, for
  // typed text; 0 where unknown.
  std::array<char32_t, 128> singleByteCharacters{};
  ColourForm colourForm = ColourForm::Palette;
};

// Chooses the encoding of what is shown and of what is typed; not
// SingleByte, which needs the name of its set (SelectCodeset). KOI8-R
// becomes ASCII where iconv cannot convert it.
void SelectEncoding(Encoding& encoding, TerminalEncoding chosen);
// Chooses the encoding of a codeset (nl_langinfo(CODESET)): a named one,
// SingleByte for another single-byte set that holds the Russian letters,
// ASCII for any other and for a set iconv cannot open.
void SelectCodeset(Encoding& encoding, const std::string& codeset);
// The encoding of a character set named UTF-8, KOI8-R or CP866 (IBM866,
// 866), in either case, with or without "-" and "_"; false for other names.
bool NamedEncoding(const std::string& name, TerminalEncoding& encoding);

// The bytes that show a CP866 byte.
inline std::string GlyphBytes(const Encoding& encoding, uint8_t byte) {
  return std::string(encoding.glyphs[byte].bytes, encoding.glyphs[byte].size);
}
// For the code that looks at every cell of the screen: the glyph shows as a
// blank (its foreground does not show); two bytes show the same glyph.
inline bool BlankGlyph(const Encoding& encoding, uint8_t byte) { return encoding.glyphs[byte].blank; }
inline bool SameGlyph(const Encoding& encoding, uint8_t byte, uint8_t other) {
  return std::memcmp(encoding.glyphs[byte].bytes, encoding.glyphs[other].bytes, sizeof(GlyphCode::bytes)) == 0;
}
// Appends the glyphs of count cells in the screen memory's layout, from
// `cells` on (each a character byte, then its attribute).
void AppendGlyphs(const Encoding& encoding, std::string& out, const uint8_t* cells, size_t count);

enum class TypedCharacter { Complete, Incomplete, Invalid };
// The first character of typed text; used tells how many bytes it took
// (also for an invalid one).
TypedCharacter DecodeTypedCharacter(const Encoding& encoding, const uint8_t* bytes, size_t count,
                                    size_t& used, char32_t& character);

// ---- Control sequences -------------------------------------------------------

// Writes the decimal digits of a number at `at` (ten at most, for any);
// returns how many. The presenter's and the colours' sequences are put
// together with it, the colours' when the program is built.
constexpr size_t WriteDigits(char* at, unsigned value) {
  char reversed[10] = {};
  size_t count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  for (size_t i = 0; i < count; ++i) at[i] = reversed[count - 1 - i];
  return count;
}

// ---- Colours ----------------------------------------------------------------

// What the terminal's pen is known to hold, besides a PC attribute (0-255).
constexpr int PenUnknown = -1;
constexpr int PenDefault = -2;  // after SGR 0

// Appends the SGR sequence that turns the pen from `from` into the PC
// attribute `to`; nothing when nothing changes.
void AppendSgrChange(std::string& out, int from, uint8_t to, ColourForm form);
