// The UTF-8 decoder: the lead byte tells the length and the least value
// a character of that length may have, so that an overlong form is refused.
#include "screen/utf8.h"

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

bool DecodeUtf8(std::string_view bytes, std::size_t at, char32_t& character, std::size_t& length,
                Surrogates surrogates) {
  length = 1;
  const auto lead = static_cast<unsigned char>(bytes[at]);
  if (lead < 0x80) {
    character = lead;
    return true;
  }
  std::size_t count = 0;
  char32_t value = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    count = 2, value = lead & 0x1Fu, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    count = 3, value = lead & 0x0Fu, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    count = 4, value = lead & 0x07u, least = 0x10000;
  } else {
    return false;
  }
  if (bytes.size() - at < count) return false;
  for (std::size_t k = 1; k < count; ++k) {
    const auto next = static_cast<unsigned char>(bytes[at + k]);
    if (!IsContinuation(next)) return false;
    value = (value << 6) | (next & 0x3Fu);
  }
  if (value < least || value > 0x10FFFF) return false;
  if (surrogates == Surrogates::Refused && value >= 0xD800 && value <= 0xDFFF) return false;
  character = value;
  length = count;
  return true;
}
