// Telling how a text is written: UTF-8 or CP866, and which line ends.
#include "document/document.h"
#include "screen/utf8.h"

namespace {

const std::string_view ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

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
