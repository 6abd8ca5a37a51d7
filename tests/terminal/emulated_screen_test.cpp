// The emulator the tests read screens through: output arrives in the pieces
// the pseudo-terminal happened to deliver, cut anywhere.
#include <gtest/gtest.h>

#include <string>

#include "tests/emulator/emulated_screen.h"

namespace {

TEST(EmulatedScreenTest, ACharacterCutBetweenTwoReadsShowsWhole) {
  // Glyphs of two and three bytes (as the program sends them) in a run of
  // text, cut in two at every byte.
  const std::string text = "x\xD1\x84\xD1\x84\xE2\x95\x90\xE2\x98\xBAx";
  for (size_t cut = 1; cut < text.size(); ++cut) {
    EmulatedScreen screen(25, 80);
    screen.Feed(text.substr(0, cut));
    screen.Feed(text.substr(cut));
    EXPECT_EQ(screen.Row(1), text) << "cut after byte " << cut;
  }
}

}  // namespace
