// The CP866 glyph table and the encodings of what is shown and typed.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "screen/terminal/encoding.h"
#include "tests/emulator/emulated_screen.h"

namespace {

// One character through iconv; 0 when the target lacks it.
char32_t ConvertedCharacter(const char* from, const std::string& bytes) {
  // UTF-32LE gives four bytes a character in a fixed order and without a byte order mark, so the
  // bytes can be put together below on a machine of either byte order.
  iconv_t converter = iconv_open("UTF-32LE", from);
  // iconv_open fails with -1, not with null. A set unknown to the system gives 0, as a lacking
  // character does, and the caller's comparison with a real glyph then fails.
  if (converter == reinterpret_cast<iconv_t>(-1)) return 0;
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  // Room for two characters: a result of two leaves 8 bytes written and is refused below instead
  // of being cut to its first.
  unsigned char out[8] = {};
  char* outPointer = reinterpret_cast<char*>(out);
  size_t outLeft = sizeof out;
  const size_t result = iconv(converter, &in, &inLeft, &outPointer, &outLeft);
  iconv_close(converter);
  // iconv returns -1 for invalid or incomplete input. The count of bytes written must also be
  // exactly 4, one character, which refuses empty input too.
  if (result == static_cast<size_t>(-1) || sizeof out - outLeft != 4) return 0;
  // Each byte is widened before its shift, and as the array is unsigned none is sign-extended.
  // Byte 80h of CP866 comes out as 10 04 00 00, which gives U+0410, А.
  return char32_t{out[0]} | char32_t{out[1]} << 8 | char32_t{out[2]} << 16 |
         char32_t{out[3]} << 24;
}

// The explicit count keeps byte 0 as a string of one byte, where a C string would be empty.
std::string Byte(int value) { return std::string(1, static_cast<char>(value)); }

// The code points of a UTF-8 text.
std::u32string CodePoints(const std::string& utf8) {
  // Uses the program's own decoder with a default Encoding, so it relies on UTF-8 being the
  // default.
  std::u32string out;
  size_t at = 0;
  while (at < utf8.size()) {
    size_t used = 0;
    char32_t character = 0;
    const TypedCharacter typed = DecodeTypedCharacter(
        Encoding{}, reinterpret_cast<const uint8_t*>(utf8.data()) + at, utf8.size() - at, used, character);
    // The marker is nine characters long, so it cannot equal the single glyph a caller expects.
    // Returning here also keeps a failed decode from going round the loop again.
    if (typed != TypedCharacter::Complete) return U"<invalid>";
    out += character;
    at += used;
  }
  return out;
}

// The size is tested first, so an empty string is refused before its first byte is read. Bytes
// from 80h up fail either way: as negative numbers where char is signed, above 7Eh where it is
// not.
bool PrintableAscii(const std::string& bytes) {
  return bytes.size() == 1 && bytes[0] >= 0x20 && bytes[0] < 0x7F;
}

TEST(Cp866GlyphTable, LettersFramesAndSignsAreThoseOfTheCodePage) {
  // glibc's CP866 table is the reference for everything but the bytes the
  // PC shows as glyphs where iconv has control codes.
  for (int byte = 0x20; byte < 0xFF; ++byte) {
    // 7Fh is a glyph on the PC but a control code to iconv, so the next test checks it. FFh lies
    // outside the loop because iconv makes it a no-break space and the glyph table a plain blank.
    if (byte == 0x7F) continue;
    EXPECT_EQ(Cp866Glyph(static_cast<uint8_t>(byte)), ConvertedCharacter("CP866", Byte(byte)))
        << "byte " << std::hex << byte;
  }
}

TEST(Cp866GlyphTable, ControlBytesAreThePcGlyphsAndNulAndFfAreBlanks) {
  // Byte n stands at index n - 1: 01h is ☺ at 0 and 1Fh is ▼ at 30. The string must keep its 31
  // characters in the order of the codes.
  const std::u32string pcGlyphs = U"☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
  for (int byte = 0x01; byte < 0x20; ++byte) {
    EXPECT_EQ(Cp866Glyph(static_cast<uint8_t>(byte)), pcGlyphs[static_cast<size_t>(byte - 1)])
        << "byte " << byte;
  }
  EXPECT_EQ(Cp866Glyph(0x7F), U'⌂');
  EXPECT_EQ(Cp866Glyph(0x00), U' ');
  EXPECT_EQ(Cp866Glyph(0xFF), U' ');
}

// The way back from a character to its byte is not the full inverse of the glyph table: ☺ is shown
// for 01h but cannot be typed, and a no-break space becomes FFh, which is shown as a plain blank.
TEST(Cp866GlyphTable, TypedCharactersBecomeTheirCp866Bytes) {
  struct Case {
    char32_t typed;
    bool known;
    uint8_t byte;
  };
  const Case cases[] = {
      {U'A', true, 0x41},  {U'~', true, 0x7E},   {U'А', true, 0x80},   {U'Я', true, 0x9F},
      {U'а', true, 0xA0},  {U'п', true, 0xAF},   {U'р', true, 0xE0},   {U'я', true, 0xEF},
      {U'Ё', true, 0xF0},  {U'ё', true, 0xF1},   {U'Є', true, 0xF2},   {U'є', true, 0xF3},
      {U'Ї', true, 0xF4},  {U'ї', true, 0xF5},   {U'Ў', true, 0xF6},   {U'ў', true, 0xF7},
      {U'№', true, 0xFC},  {U'\u00A0', true, 0xFF}, {U'═', true, 0xCD},
      {U'€', false, 0},    {U'ä', false, 0},     {U'☺', false, 0},     {U'😀', false, 0},
  };
  for (const Case& c : cases) {
    uint8_t byte = 0;
    EXPECT_EQ(Cp866OfCharacter(c.typed, byte), c.known) << "U+" << std::hex << c.typed;
    if (c.known) {
      EXPECT_EQ(byte, c.byte) << "U+" << std::hex << c.typed;
    }
  }
}

// The record's own default, and UTF-8 chosen again after another set.
TEST(TerminalEncodings, Utf8ShowsEveryByteAsItsGlyph) {
  const Encoding byDefault;
  Encoding e;
  // Another set comes first so that the second call has something to replace; an entry left over
  // from it would differ from the default record below.
  SelectEncoding(e, TerminalEncoding::Koi8r);
  SelectEncoding(e, TerminalEncoding::Utf8);
  for (int byte = 0; byte < 256; ++byte) {
    // Compares the whole decoded text with a string of one glyph, so a byte that gave a second
    // character would fail as well.
    EXPECT_EQ(CodePoints(GlyphBytes(byDefault, static_cast<uint8_t>(byte))),
              std::u32string(1, Cp866Glyph(static_cast<uint8_t>(byte))))
        << "byte " << std::hex << byte;
    EXPECT_EQ(GlyphBytes(e, static_cast<uint8_t>(byte)), GlyphBytes(byDefault, static_cast<uint8_t>(byte)));
  }
}

TEST(TerminalEncodings, NoByteComesOutAsAControlInAnyEncoding) {
  Encoding e;
  for (const char* codeset : {"UTF-8", "KOI8-R", "CP866", "ASCII", "ISO-8859-5", "CP1251"}) {
    SelectCodeset(e, codeset);
    // Read back from the record, because several codeset names share one encoding: ISO-8859-5 and
    // CP1251 both give SingleByte.
    const TerminalEncoding encoding = e.encoding;
    for (int byte = 0; byte < 256; ++byte) {
      const std::string& shown = GlyphBytes(e, static_cast<uint8_t>(byte));
      // An empty string would go through the loop below without a single check.
      ASSERT_FALSE(shown.empty());
      for (const char c : shown) {
        // Without the cast a char of 80h or more could be negative and fail the lower bound.
        const auto out = static_cast<uint8_t>(c);
        EXPECT_TRUE(out >= 0x20 && out != 0x7F) << codeset << ", byte " << std::hex << byte;
        // 9Bh is CSI to the Linux console even in its 8-bit modes; KOI8-R has
        // its single frames at 80h-9Fh, the C1 controls of xterm.
        if (encoding != TerminalEncoding::Utf8 && encoding != TerminalEncoding::Cp866) {
          EXPECT_FALSE(out >= 0x80 && out <= 0x9F) << "byte " << std::hex << byte;
        }
        if (encoding == TerminalEncoding::Cp866) {
          EXPECT_NE(out, 0x9B);
        }
      }
      if (encoding == TerminalEncoding::Utf8) {
        // UTF-8 uses bytes 80h-9Fh inside its characters, А being D0 90, so C1 controls are looked
        // for among the decoded characters and not among the bytes.
        for (const char32_t shownCharacter : CodePoints(shown)) {
          EXPECT_FALSE(shownCharacter >= 0x80 && shownCharacter <= 0x9F);
        }
      } else {
        EXPECT_EQ(shown.size(), 1u) << "one cell, byte " << std::hex << byte;
      }
    }
  }
}

TEST(TerminalEncodings, SingleByteSetsShowTheirCharactersAndStandInForTheRest) {
  Encoding e;
  for (const char* codeset : {"KOI8-R", "KOI8-U", "ISO-8859-5", "CP1251"}) {
    SelectCodeset(e, codeset);
    for (int byte = 0x80; byte < 0xFF; ++byte) {
      const std::string& shown = GlyphBytes(e, static_cast<uint8_t>(byte));
      const char32_t glyph = Cp866Glyph(static_cast<uint8_t>(byte));
      // Each byte is either the glyph itself in the set or a printable
      // stand-in; every Russian letter is itself.
      if (!PrintableAscii(shown)) {
        // Takes the shown byte back through iconv from the same set: ц, byte E6h, is shown in
        // KOI8-R as C3h, which must convert to U+0446 again.
        EXPECT_EQ(ConvertedCharacter(codeset, shown), glyph) << codeset << " " << std::hex << byte;
      }
      if (byte <= 0xAF || (byte >= 0xE0 && byte <= 0xF1)) {
        EXPECT_EQ(ConvertedCharacter(codeset, shown), glyph) << codeset << " " << std::hex << byte;
      }
    }
    // The PC glyphs no such set has.
    const uint8_t pcGlyphs[] = {0x01, 0x1F, 0x7F};
    // A blank is printable too, so it is ruled out by name: a glyph the set lacks must leave a
    // visible mark and not look like an empty cell.
    for (const uint8_t lacking : pcGlyphs) {
      EXPECT_TRUE(PrintableAscii(GlyphBytes(e, lacking)) && GlyphBytes(e, lacking) != " ")
          << codeset << " " << std::hex << int{lacking};
    }
  }
  SelectEncoding(e, TerminalEncoding::Koi8r);
  // Double frames at A0h-AFh as KOI8-R has them.
  EXPECT_EQ(GlyphBytes(e, 0xC9), Byte(0xA5));  // ╔
  EXPECT_EQ(GlyphBytes(e, 0xCD), Byte(0xA0));  // ═
  EXPECT_EQ(GlyphBytes(e, 0xBB), Byte(0xA8));  // ╗
  EXPECT_EQ(GlyphBytes(e, 0xBA), Byte(0xA1));  // ║
  // Letters KOI8-R lacks stand in visibly.
  const uint8_t lackingBytes[] = {0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xFC};
  for (const uint8_t lacking : lackingBytes) {
    EXPECT_TRUE(PrintableAscii(GlyphBytes(e, lacking)) && GlyphBytes(e, lacking) != " ")
        << "byte " << std::hex << int{lacking};
  }
  // ISO-8859-5 has no frames at all.
  SelectCodeset(e, "ISO-8859-5");
  EXPECT_EQ(GlyphBytes(e, 0xC9), "+");
  EXPECT_EQ(GlyphBytes(e, 0xCD), "-");
}

TEST(TerminalEncodings, Cp866PassesItsBytesThrough) {
  Encoding e;
  SelectEncoding(e, TerminalEncoding::Cp866);
  for (int byte = 0x80; byte < 0xFF; ++byte) {
    if (byte == 0x9B) continue;
    EXPECT_EQ(GlyphBytes(e, static_cast<uint8_t>(byte)), Byte(byte));
  }
  EXPECT_TRUE(PrintableAscii(GlyphBytes(e, 0x9B)));
  EXPECT_TRUE(PrintableAscii(GlyphBytes(e, 0x01)) && GlyphBytes(e, 0x01) != " ");
  // FFh is not passed through: it is shown as a plain blank, as in the glyph table.
  EXPECT_EQ(GlyphBytes(e, 0xFF), " ");
}

// ASCII, and an 8-bit terminal of a set no name told, which takes the bytes
// 80h-9Fh for C1 controls: no byte above 7Fh.
TEST(TerminalEncodings, AsciiAndEightBitDrawFramesWithPlusMinusAndBar) {
  Encoding e;
  for (const TerminalEncoding encoding : {TerminalEncoding::Ascii, TerminalEncoding::EightBit}) {
    SelectEncoding(e, encoding);
    EXPECT_EQ(GlyphBytes(e, 0xC9), "+");  // ╔
    EXPECT_EQ(GlyphBytes(e, 0xDA), "+");  // ┌
    EXPECT_EQ(GlyphBytes(e, 0xCD), "-");  // ═
    EXPECT_EQ(GlyphBytes(e, 0xC4), "-");  // ─
    EXPECT_EQ(GlyphBytes(e, 0xBA), "|");  // ║
    EXPECT_EQ(GlyphBytes(e, 0xB3), "|");  // │
    for (int byte = 0; byte < 256; ++byte) {
      // A blank is allowed here, unlike in the tests of lacking glyphs, since 00h and FFh are
      // blanks in the glyph table.
      EXPECT_TRUE(PrintableAscii(GlyphBytes(e, static_cast<uint8_t>(byte)))) << std::hex << byte;
    }
  }
}

TEST(TerminalEncodings, TypedTextDecodesInTheSelectedEncoding) {
  Encoding e;
  struct Case {
    const char* codeset;
    std::string bytes;
    TypedCharacter result;
    size_t used;
    char32_t character;
  };
  // The last two columns are filler where they mean nothing: a character only counts in a Complete
  // row, and the count of used bytes is not compared in an Incomplete one.
  const Case cases[] = {
      {"UTF-8", "\xD1\x86", TypedCharacter::Complete, 2, U'ц'},
      {"UTF-8", "\xE2\x84\x96", TypedCharacter::Complete, 3, U'№'},
      {"UTF-8", "\xD1", TypedCharacter::Incomplete, 1, 0},
      {"UTF-8", "\xE2\x84", TypedCharacter::Incomplete, 1, 0},
      {"UTF-8", "\xD1" "A", TypedCharacter::Invalid, 1, 0},
      {"UTF-8", "\xC0\x80", TypedCharacter::Invalid, 1, 0},  // overlong NUL
      {"UTF-8", "\xFF", TypedCharacter::Invalid, 1, 0},
      {"KOI8-R", "\xC3", TypedCharacter::Complete, 1, U'ц'},
      {"KOI8-R", "\xB3", TypedCharacter::Complete, 1, U'Ё'},
      {"ISO-8859-5", "\xE6", TypedCharacter::Complete, 1, U'ц'},
      {"ISO-8859-5", "\xA1", TypedCharacter::Complete, 1, U'Ё'},
      {"CP1251", "\xF6", TypedCharacter::Complete, 1, U'ц'},
      {"CP1251", "\x98", TypedCharacter::Invalid, 1, 0},  // no character there
      {"CP866", "\xE6", TypedCharacter::Complete, 1, U'ц'},
      {"CP866", "\xFF", TypedCharacter::Complete, 1, U'\u00A0'},
      {"ASCII", "\xE6", TypedCharacter::Invalid, 1, 0},
      {"ASCII", "q", TypedCharacter::Complete, 1, U'q'},
  };
  for (const Case& c : cases) {
    SelectCodeset(e, c.codeset);
    size_t used = 0;
    char32_t character = 0;
    const TypedCharacter result = DecodeTypedCharacter(
        e, reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), used, character);
    EXPECT_EQ(result, c.result) << c.codeset << " " << c.bytes;
    // Invalid input must use exactly one byte, so that after D1h followed by "A" the A is still
    // there for the next call.
    if (result != TypedCharacter::Incomplete) {
      EXPECT_EQ(used, c.used) << c.codeset << " " << c.bytes;
    }
    if (result == TypedCharacter::Complete) {
      EXPECT_EQ(character, c.character) << c.codeset << " " << c.bytes;
    }
  }
}

}  // namespace
