/*
 * Converts whole strings between CP866 and UTF-8 with iconv, throwing when a conversion cannot be
 * set up or fails.
 */
#include <iconv.h>

#include <stdexcept>

#include "bench/bench_documents.h"

namespace {

std::string Convert(const std::string& text, const char* to, const char* from) {
  iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
  // Four bytes for each input byte is ample: a CP866 byte becomes at most three in UTF-8. The
  // unused tail, `outLeft` bytes, is cut off below.
  std::string out(text.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* outPos = out.data();
  size_t outLeft = out.size();
  const size_t done = iconv(converter, &in, &inLeft, &outPos, &outLeft);
  iconv_close(converter);
  if (done == static_cast<size_t>(-1)) throw std::runtime_error("iconv failed");
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace

std::string Cp866ToUtf8(const std::string& cp866) { return Convert(cp866, "UTF-8", "CP866"); }

std::string Utf8ToCp866(const std::string& utf8) { return Convert(utf8, "CP866", "UTF-8"); }
