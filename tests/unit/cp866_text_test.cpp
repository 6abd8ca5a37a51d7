/*
 * Makes a round trip: the system turns each byte from 80h to FFh into a character, and Cp866Byte
 * must give the same byte back.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "screen/cp866_text.h"
#include "system_charset.h"

namespace {

// The conversion's table against the system's CP866.
TEST(Cp866TextTest, EveryByteOfTheUpperHalfIsTheSystemsCharacter) {
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    uint32_t unicode = 0;
    ASSERT_TRUE(SystemCp866ToUnicode(static_cast<uint8_t>(byte), unicode)) << byte;
    EXPECT_EQ(static_cast<uint8_t>(Cp866Byte(unicode)), byte) << std::hex << "U+" << unicode;
  }
}

}  // namespace
