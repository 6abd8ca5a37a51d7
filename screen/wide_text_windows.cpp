// UTF-8 and UTF-16 by hand: the system's converters refuse, or replace, a
// surrogate without its pair, which a Windows file name may hold.
#include "screen/wide_text.h"

#include <cstdint>

#include "screen/utf8.h"

namespace {

// Takes a lone surrogate like any other code below 0x10000: D800h becomes ED A0 80, which
// WideOfUtf8 reads back as D800h.
void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

bool HighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool LowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void AppendUtf16(std::wstring& out, uint32_t code) {
  // A surrogate kept by the decoder also lands here and goes out as one unit, unchanged.
  if (code < 0x10000) {
    out += static_cast<wchar_t>(code);
    return;
  }
  // U+1F600 leaves F600h: its upper ten bits, 3Dh, give D83Dh and its lower ten, 200h, give DE00h.
  code -= 0x10000;
  out += static_cast<wchar_t>(0xD800 + (code >> 10));
  out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
}

}  // namespace

std::string Utf8OfWide(std::wstring_view wide) {
  std::string out;
  out.reserve(wide.size());
  for (size_t i = 0; i < wide.size(); ++i) {
    const auto unit = static_cast<uint32_t>(static_cast<uint16_t>(wide[i]));
    // Past the end, 0 is no low surrogate, so a high one in last place is written alone.
    const uint32_t next = i + 1 < wide.size() ? static_cast<uint16_t>(wide[i + 1]) : 0u;
    if (HighSurrogate(unit) && LowSurrogate(next)) {
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
      // The low half is already used; read again, it would come out as a second character.
      ++i;
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

std::wstring WideOfUtf8(std::string_view utf8) {
  std::wstring out;
  // Enough for the whole result: no character takes more UTF-16 units than UTF-8 bytes.
  out.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    char32_t code = 0;
    size_t used = 1;
    // A failed decode sets used to 1, so the loop moves on by one byte: E2 82 at the end gives two
    // U+FFFD.
    if (!DecodeUtf8(utf8, at, code, used, Surrogates::Kept)) code = 0xFFFD;
    AppendUtf16(out, code);
    at += used;
  }
  return out;
}
