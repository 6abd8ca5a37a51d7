// UTF-8 and UTF-16 by hand: the system's converters refuse, or replace, a
// surrogate without its pair, which a Windows file name may hold.
#include "screen/wide_text.h"

#include <cstdint>

namespace {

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
  if (code < 0x10000) {
    out += static_cast<wchar_t>(code);
    return;
  }
  code -= 0x10000;
  out += static_cast<wchar_t>(0xD800 + (code >> 10));
  out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
}

// The character that starts at utf8[at] and the bytes it takes; U+FFFD and
// one byte for a byte that starts none.
uint32_t DecodeUtf8(std::string_view utf8, size_t at, size_t& used) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(utf8[at + i]); };
  const uint8_t first = byte(0);
  used = 1;
  if (first < 0x80) return first;
  size_t length = 0;
  uint32_t code = 0, least = 0;
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2, code = first & 0x1Fu, least = 0x80;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3, code = first & 0x0Fu, least = 0x800;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4, code = first & 0x07u, least = 0x10000;
  } else {
    return 0xFFFD;
  }
  if (at + length > utf8.size()) return 0xFFFD;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0xFFFD;
    code = (code << 6) | (byte(i) & 0x3Fu);
  }
  if (code < least || code > 0x10FFFF) return 0xFFFD;
  used = length;
  return code;
}

}  // namespace

std::string Utf8OfWide(std::wstring_view wide) {
  std::string out;
  out.reserve(wide.size());
  for (size_t i = 0; i < wide.size(); ++i) {
    const auto unit = static_cast<uint32_t>(static_cast<uint16_t>(wide[i]));
    const uint32_t next = i + 1 < wide.size() ? static_cast<uint16_t>(wide[i + 1]) : 0u;
    if (HighSurrogate(unit) && LowSurrogate(next)) {
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
      ++i;
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

std::wstring WideOfUtf8(std::string_view utf8) {
  std::wstring out;
  out.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    size_t used = 0;
    AppendUtf16(out, DecodeUtf8(utf8, at, used));
    at += used;
  }
  return out;
}
