// PC attributes as the terminal shows them after the SGR changes.
#include <gtest/gtest.h>

#include "screen/terminal/terminal.h"
#include "tests/emulator/emulated_screen.h"

namespace {

// PC colour number to ANSI's: the PC counts blue-green-red.
constexpr int Ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

CellColours Expected(int attr, bool boldForBright) {
  const bool bright = (attr & 0x08) != 0;
  const int foreground = Ansi[attr & 7] + (bright && !boldForBright ? 8 : 0);
  return CellColours{foreground, Ansi[(attr >> 4) & 7], bright && boldForBright,
                      (attr & 0x80) != 0};
}

void ExpectShown(const EmulatedScreen& screen, int column, int attr, bool boldForBright,
                 const std::string& context) {
  const CellColours shown = screen.Colours(1, column);
  const CellColours expected = Expected(attr, boldForBright);
  EXPECT_EQ(shown.foreground, expected.foreground) << context;
  EXPECT_EQ(shown.background, expected.background) << context;
  EXPECT_EQ(shown.bold, expected.bold) << context;
  EXPECT_EQ(shown.blink, expected.blink) << context;
}

TEST(SgrColours, TheTableAttributesShowInTheirColours) {
  struct Case {
    int attr, foreground, background;
  };
  // Light cyan on blue, yellow on blue, black on cyan, white on red, ...
  const Case cases[] = {{27, 14, 4}, {30, 11, 4}, {48, 0, 6}, {79, 15, 1}, {112, 0, 7},
                        {7, 7, 0},   {8, 8, 0},   {0x16, 3, 4}, {0x41, 4, 1}};
  for (const Case& c : cases) {
    EmulatedScreen screen(1, 10);
    screen.Feed(SgrChange(PenUnknown, static_cast<uint8_t>(c.attr), false) + "x");
    EXPECT_EQ(screen.Colours(1, 1).foreground, c.foreground) << "attribute " << c.attr;
    EXPECT_EQ(screen.Colours(1, 1).background, c.background) << "attribute " << c.attr;
    EXPECT_FALSE(screen.Colours(1, 1).bold) << "attribute " << c.attr;
  }
}

TEST(SgrColours, EveryChangeBetweenTwoAttributesShowsTheNewOne) {
  for (const bool linuxConsole : {false, true}) {
    for (int from = 0; from < 256; ++from) {
      EmulatedScreen screen(1, 257);
      std::string bytes = SgrChange(PenUnknown, static_cast<uint8_t>(from), linuxConsole) + "x";
      for (int to = 0; to < 256; ++to)
        bytes += SgrChange(from, static_cast<uint8_t>(to), linuxConsole) + "x" +
                 SgrChange(to, static_cast<uint8_t>(from), linuxConsole);
      screen.Feed(bytes);
      ExpectShown(screen, 1, from, linuxConsole, "start " + std::to_string(from));
      for (int to = 0; to < 256; ++to)
        ExpectShown(screen, to + 2, to, linuxConsole,
                    std::to_string(from) + " to " + std::to_string(to) +
                        (linuxConsole ? " on the Linux console" : ""));
      if (HasFailure()) return;
    }
  }
}

TEST(SgrColours, AfterAResetEveryPartIsSet) {
  for (int to = 0; to < 256; ++to) {
    EmulatedScreen screen(1, 2);
    screen.Feed("\x1B[0m" + SgrChange(PenDefault, static_cast<uint8_t>(to), false) + "x");
    ExpectShown(screen, 1, to, false, "attribute " + std::to_string(to));
  }
}

TEST(SgrColours, NoChangeSendsNothing) {
  for (int attr = 0; attr < 256; ++attr) {
    EXPECT_EQ(SgrChange(attr, static_cast<uint8_t>(attr), false), "");
    EXPECT_EQ(SgrChange(attr, static_cast<uint8_t>(attr), true), "");
  }
}

}  // namespace
