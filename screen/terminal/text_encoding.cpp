// The encodings the terminal may speak: UTF-8, CP866, KOI8-R and the other
// single-byte sets that hold the Russian letters (through iconv) and, for
// anything else, ASCII (typed text read as Latin-1 where an 8-bit terminal
// of a set no name told types it). Output: one byte string per CP866 byte,
// built once. Input: typed text decoded into Unicode characters.
//
// No byte of the screen memory may reach the terminal as a control: 00h-1Fh
// and 7Fh are glyphs on the PC, and a document full of ESC must not move the
// cursor or retitle the window. KOI8-R places frames, blocks and some signs
// at 80h-9Fh, which xterm and the Linux console take as C1 controls (0x90 is
// DCS, 0x8D reverse index), so no single-byte set is sent bytes there.
#include <iconv.h>

#include <cstring>

#include "screen/terminal/encoding.h"

namespace {

// A visible ASCII character for a glyph the encoding lacks.
char StandIn(char32_t glyph) {
  switch (glyph) {
    case 0x2500: case 0x2550: case 0x2194: case 0x25AC: return '-';  // ─ ═ ↔ ▬
    case 0x2502: case 0x2551: case 0x2195: case 0x21A8: return '|';  // │ ║ ↕ ↨
    case 0x2191: case 0x25B2: return '^';                           // ↑ ▲
    case 0x2193: case 0x25BC: return 'v';                           // ↓ ▼
    case 0x2192: case 0x25BA: return '>';                           // → ►
    case 0x2190: case 0x25C4: return '<';                           // ← ◄
    case 0x203C: return '!';                                        // ‼
    case 0x00B0: return 'o';                                        // °
    case 0x00B7: case 0x2219: return '.';                           // · ∙
    case 0x221A: return 'V';                                        // √
    case 0x2116: return 'N';                                        // №
    case 0x0404: return 'E';                                        // Є
    case 0x0454: return 'e';                                        // є
    case 0x0407: return 'I';                                        // Ї
    case 0x0457: return 'i';                                        // ї
    case 0x040E: return 'U';                                        // Ў
    case 0x045E: return 'u';                                        // ў
    default: break;
  }
  if (glyph >= 0x2500 && glyph <= 0x257F) return '+';  // corners, tees, crosses
  if ((glyph >= 0x2580 && glyph <= 0x259F) || glyph == 0x25A0) return '#';
  if (glyph >= 0x0400 && glyph <= 0x04FF) return '?';
  return '*';
}

// A glyph of one byte.
GlyphCode SingleByteCode(char byte) { return GlyphCode{{byte, 0, 0, 0}, 1, byte == ' '}; }

// One character through iconv; false when the target lacks it.
bool Convert(iconv_t converter, const char* in, size_t inSize, char* out, size_t& outSize) {
  char* inPointer = const_cast<char*>(in);
  char* outPointer = out;
  size_t outLeft = outSize;
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  if (iconv(converter, &inPointer, &inSize, &outPointer, &outLeft) == static_cast<size_t>(-1))
    return false;
  outSize -= outLeft;
  return true;
}

bool RussianLetter(char32_t glyph) {
  return (glyph >= 0x0410 && glyph <= 0x044F) || glyph == 0x0401 || glyph == 0x0451;
}

// The tables of a single-byte set through iconv; false when iconv cannot
// open it or it lacks one of the Russian letters.
bool BuildSingleByteTables(Encoding& encoding, const char* codeset) {
  const iconv_t failed = reinterpret_cast<iconv_t>(-1);
  iconv_t toSet = iconv_open(codeset, "UTF-32BE");
  iconv_t fromSet = iconv_open("UTF-32BE", codeset);
  bool lettersHeld = toSet != failed && fromSet != failed;
  for (int byte = 0; byte < 256 && lettersHeld; ++byte) {
    const char32_t glyph = Cp866Glyph(static_cast<uint8_t>(byte));
    if (glyph < 0x80) {
      encoding.glyphs[static_cast<size_t>(byte)] = SingleByteCode(static_cast<char>(glyph));
      continue;
    }
    const char in[4] = {0, static_cast<char>(glyph >> 16), static_cast<char>((glyph >> 8) & 0xFF),
                        static_cast<char>(glyph & 0xFF)};
    char out[4];
    size_t outSize = sizeof out;
    const bool converted = Convert(toSet, in, sizeof in, out, outSize) && outSize == 1 &&
                           static_cast<uint8_t>(out[0]) >= 0xA0;
    encoding.glyphs[static_cast<size_t>(byte)] = SingleByteCode(converted ? out[0] : StandIn(glyph));
    if (!converted && RussianLetter(glyph)) lettersHeld = false;
  }
  for (int byte = 0x80; byte < 0x100 && lettersHeld; ++byte) {
    const char in[1] = {static_cast<char>(byte)};
    unsigned char out[4];
    size_t outSize = sizeof out;
    const bool converted =
        Convert(fromSet, in, 1, reinterpret_cast<char*>(out), outSize) && outSize == 4;
    encoding.singleByteCharacters[static_cast<size_t>(byte - 0x80)] =
        converted ? (char32_t{out[1]} << 16) | (char32_t{out[2]} << 8) | out[3] : 0;
  }
  if (toSet != failed) iconv_close(toSet);
  if (fromSet != failed) iconv_close(fromSet);
  return lettersHeld;
}

// The glyph of a byte in CP866 itself, or (for any other encoding but
// UTF-8) in ASCII.
GlyphCode SingleByteGlyph(TerminalEncoding encoding, uint8_t byte) {
  const char32_t glyph = Cp866Glyph(byte);
  if (glyph < 0x80) return SingleByteCode(static_cast<char>(glyph));
  // The PC glyphs of the control bytes have no code of their own in CP866;
  // and 9Bh (Ы) is CSI to the Linux console in every mode, so that the
  // bytes after it would be taken as a control sequence.
  if (encoding == TerminalEncoding::Cp866 && byte >= 0x20 && byte != 0x7F && byte != 0x9B)
    return SingleByteCode(static_cast<char>(byte));
  return SingleByteCode(StandIn(glyph));
}

TypedCharacter DecodeUtf8(const uint8_t* bytes, size_t count, size_t& used, char32_t& character) {
  const uint8_t lead = bytes[0];
  used = 1;
  if (lead < 0x80) {
    character = lead;
    return TypedCharacter::Complete;
  }
  size_t length;
  char32_t value;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
  } else {
    return TypedCharacter::Invalid;
  }
  for (size_t i = 1; i < length; ++i) {
    if (i >= count) return TypedCharacter::Incomplete;
    if ((bytes[i] & 0xC0) != 0x80) return TypedCharacter::Invalid;
    value = (value << 6) | (bytes[i] & 0x3F);
  }
  const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    return TypedCharacter::Invalid;
  used = length;
  character = value;
  return TypedCharacter::Complete;
}

}  // namespace

void SelectEncoding(Encoding& encoding, TerminalEncoding chosen) {
  encoding.encoding = chosen;
  if (chosen == TerminalEncoding::Koi8r && BuildSingleByteTables(encoding, "KOI8-R")) return;
  if (chosen == TerminalEncoding::Koi8r) encoding.encoding = TerminalEncoding::Ascii;
  if (encoding.encoding == TerminalEncoding::Utf8) {
    encoding.glyphs = Utf8GlyphCodes;
    return;
  }
  for (size_t byte = 0; byte < 256; ++byte)
    encoding.glyphs[byte] = SingleByteGlyph(encoding.encoding, static_cast<uint8_t>(byte));
}

void SelectCodeset(Encoding& encoding, const std::string& codeset) {
  TerminalEncoding named;
  if (NamedEncoding(codeset, named)) {
    SelectEncoding(encoding, named);
  } else if (BuildSingleByteTables(encoding, codeset.c_str())) {
    encoding.encoding = TerminalEncoding::SingleByte;
  } else {
    SelectEncoding(encoding, TerminalEncoding::Ascii);
  }
}

void AppendGlyphs(const Encoding& encoding, std::string& out, const uint8_t* cells, size_t count) {
  const size_t start = out.size();
  // Room for the longest glyphs, and for the whole slot of the last one.
  out.resize(start + 3 * count + 1);
  char* at = &out[start];
  for (size_t cell = 0; cell < count; ++cell) {
    const GlyphCode& code = encoding.glyphs[cells[2 * cell]];
    std::memcpy(at, code.bytes, sizeof code.bytes);
    at += code.size;
  }
  out.resize(static_cast<size_t>(at - out.data()));
}

TypedCharacter DecodeTypedCharacter(const Encoding& encoding, const uint8_t* bytes, size_t count,
                                    size_t& used, char32_t& character) {
  if (encoding.encoding == TerminalEncoding::Utf8) return DecodeUtf8(bytes, count, used, character);
  used = 1;
  const uint8_t byte = bytes[0];
  if (byte < 0x80) {
    character = byte;
    return TypedCharacter::Complete;
  }
  switch (encoding.encoding) {
    case TerminalEncoding::Koi8r:
    case TerminalEncoding::SingleByte:
      character = encoding.singleByteCharacters[static_cast<size_t>(byte - 0x80)];
      return character != 0 ? TypedCharacter::Complete : TypedCharacter::Invalid;
    case TerminalEncoding::Cp866:
      character = byte == 0xFF ? char32_t{0x00A0} : Cp866Glyph(byte);
      return TypedCharacter::Complete;
    case TerminalEncoding::EightBit:
      // What an 8-bit xterm sends: Latin-1 (its C1 range is no character).
      if (byte < 0xA0) return TypedCharacter::Invalid;
      character = byte;
      return TypedCharacter::Complete;
    default:
      return TypedCharacter::Invalid;
  }
}
