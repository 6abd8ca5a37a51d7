// The number reader on arbitrary text: whatever the text, the value is a
// finite number, and 0 when the text is an error. Wherever the short
// reading of plain numbers takes the text, the full reading gives the same
// value, to the bit (the sign of a zero included), and finds no error.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "document/document.h"

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  double value = 1;
  const bool valid = NumericValue(text, value);
  if (!std::isfinite(value) || (!valid && value != 0)) std::abort();

  double full = 1;
  const bool fullValid = FullNumericValue(text, full);
  double shortValue = 1;
  if (ShortNumericValue(text, shortValue) && (!fullValid || !SameBits(shortValue, full))) std::abort();
  // So NumericValue, which takes the short reading where it can, always
  // gives what the full reading gives.
  if (valid != fullValid || !SameBits(value, full)) std::abort();
  return 0;
}
