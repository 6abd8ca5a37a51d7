// The emulator the tests read screens through: output arrives in the pieces
// the pseudo-terminal happened to deliver, cut anywhere.
#include <gtest/gtest.h>

#include <string>

#include "tests/emulator/emulated_screen.h"

namespace {

TEST(EmulatedScreenTest, ACharacterCutBetweenTwoReadsShowsWhole) {
  // Two, three and four bytes long; cut after every byte.
  const std::string text = "\xD1\x84\xE2\x95\x90\xF0\x9F\x98\x80x";
  EmulatedScreen screen(25, 80);
  for (const char byte : text) screen.Feed(std::string(1, byte));
  EXPECT_EQ(screen.Row(1), text);
}

}  // namespace
