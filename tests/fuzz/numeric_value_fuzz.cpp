// The number reader on arbitrary text: whatever the text, the value is a
// finite number, and 0 when the text is an error.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "document/document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  double value = 1;
  const bool valid = NumericValue(text, value);
  if (!std::isfinite(value) || (!valid && value != 0)) std::abort();
  return 0;
}
