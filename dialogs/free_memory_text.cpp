// The free-memory figure of the frame's title row. It stands at column 62 and
// must end before the percent figure at column 76: at most 13 characters.
#include <string>

#include "dialogs/dialogs.h"

namespace {

constexpr uint64_t BytesPerMiB = 1024 * 1024;
// "999,999M Free" is the widest figure that fits.
constexpr uint64_t LargestMiB = 999999;

// Digits grouped by three from the right, with commas between the groups.
std::string WithThousands(uint64_t value) {
  std::string digits = std::to_string(value);
  for (std::size_t comma = digits.size(); comma > 3; comma -= 3) digits.insert(comma - 3, ",");
  return digits;
}

}  // namespace

std::string FreeMemoryText(uint64_t bytes) {
  if (bytes >= 1000000) {
    // Today's memory sizes would not fit in bytes; show them in whole MiB.
    uint64_t mebibytes = bytes / BytesPerMiB + (bytes % BytesPerMiB >= BytesPerMiB / 2 ? 1 : 0);
    if (mebibytes > LargestMiB) mebibytes = LargestMiB;
    return WithThousands(mebibytes) + "M Free";
  }
  // Fewer than five digits stand as they are.
  return (bytes < 10000 ? std::to_string(bytes) : WithThousands(bytes)) + " Free";
}
