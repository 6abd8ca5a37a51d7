// Telling how a text is written: UTF-8 or CP866, and which line ends.
#include "document/document.h"

namespace {

const std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

bool DecodeUtf8(std::string_view bytes, std::size_t at, char32_t& character, std::size_t& length) {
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
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
  character = value;
  length = count;
  return true;
}

TextForm FormOfText(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\x1A'));
  TextForm form;
  form.byteOrderMark = bytes.substr(0, ByteOrderMark.size()) == ByteOrderMark;
  form.carriageReturns = bytes.find('\r') != std::string_view::npos;
  form.lineFeeds = bytes.find('\n') != std::string_view::npos;
  form.lineFeedsOnly = form.lineFeeds && !form.carriageReturns;
  // CP866 text is almost never valid UTF-8: a capital after a blank is
  // already a byte that continues a character, with none to continue.
  bool high = false;
  bool valid = true;
  for (std::size_t at = 0; at < bytes.size() && valid;) {
    if (static_cast<unsigned char>(bytes[at]) < 0x80) {
      ++at;
      continue;
    }
    high = true;
    char32_t character = 0;
    std::size_t length = 1;
    valid = DecodeUtf8(bytes, at, character, length);
    at += length;
  }
  form.utf8 = form.byteOrderMark || (high && valid);
  return form;
}
