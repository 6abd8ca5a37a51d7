#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>

#include "screen/cp866_text.h"

namespace {

// The conversion's table against the C library's CP866, written apart from
// it: a slip in either shows.
TEST(Cp866TextTest, EveryByteOfTheUpperHalfIsTheCLibrarysCharacter) {
  const iconv_t toUnicode = iconv_open("UTF-32LE", "CP866");
  ASSERT_NE(toUnicode, reinterpret_cast<iconv_t>(-1));
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    char in[1] = {static_cast<char>(byte)};
    char* inAt = in;
    std::size_t inLeft = 1;
    uint32_t unicode = 0;
    char* outAt = reinterpret_cast<char*>(&unicode);
    std::size_t outLeft = sizeof unicode;
    ASSERT_NE(iconv(toUnicode, &inAt, &inLeft, &outAt, &outLeft), static_cast<std::size_t>(-1)) << byte;
    EXPECT_EQ(static_cast<uint8_t>(Cp866Byte(unicode)), byte) << std::hex << "U+" << unicode;
  }
  iconv_close(toUnicode);
}

}  // namespace
