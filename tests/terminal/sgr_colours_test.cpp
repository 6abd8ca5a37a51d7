// PC attributes as the terminal shows them after the SGR changes, in every
// form of colour, and how readable the default screens' colours are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "screen/terminal/encoding.h"
#include "tests/emulator/emulated_screen.h"

namespace {

// PC colour number to ANSI's: the PC counts blue-green-red.
constexpr int Ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr ColourForm Forms[] = {ColourForm::Palette, ColourForm::BoldPalette, ColourForm::Cube,
                                ColourForm::TrueColour};

// The SGR sequence that turns the pen from `from` into `to`.
std::string SgrChange(int from, uint8_t to, ColourForm form) {
  std::string out;
  AppendSgrChange(out, from, to, form);
  return out;
}

std::string Name(ColourForm form) {
  switch (form) {
    case ColourForm::Palette: return "palette";
    case ColourForm::BoldPalette: return "bold palette";
    case ColourForm::Cube: return "cube";
    case ColourForm::TrueColour: return "24-bit";
  }
  return "?";
}

ColourSent SentAs(ColourForm form) {
  if (form == ColourForm::Cube) return ColourSent::Indexed;
  if (form == ColourForm::TrueColour) return ColourSent::Rgb;
  return ColourSent::Palette;
}

void ExpectShown(const EmulatedScreen& screen, int column, int attr, ColourForm form,
                 const std::string& context) {
  const bool bold = form == ColourForm::BoldPalette;
  const bool bright = (attr & 0x08) != 0;
  const CellColours shown = screen.Colours(1, column);
  const std::string where = context + " (" + Name(form) + ")";
  EXPECT_EQ(shown.foreground, Ansi[attr & 7] + (bright && !bold ? 8 : 0)) << where;
  EXPECT_EQ(shown.background, Ansi[(attr >> 4) & 7]) << where;
  EXPECT_EQ(shown.bold, bright && bold) << where;
  EXPECT_EQ(shown.blink, (attr & 0x80) != 0) << where;
  EXPECT_EQ(shown.foregroundSent, SentAs(form)) << where;
  EXPECT_EQ(shown.backgroundSent, SentAs(form)) << where;
}

CellColours Shown(uint8_t attr, ColourForm form) {
  EmulatedScreen screen(1, 2);
  screen.Feed(SgrChange(PenUnknown, attr, form) + "x");
  return screen.Colours(1, 1);
}

TEST(SgrColours, TheTableAttributesShowInTheirColoursInEveryForm) {
  struct Case {
    int attr, foreground, background;
  };
  // Light cyan on blue, yellow on blue, black on cyan, white on red, ...
  const Case cases[] = {{27, 14, 4}, {30, 11, 4}, {48, 0, 6}, {79, 15, 1}, {112, 0, 7},
                        {7, 7, 0},   {8, 8, 0},   {0x16, 3, 4}, {0x41, 4, 1}};
  for (const ColourForm form : Forms) {
    for (const Case& c : cases) {
      const CellColours shown = Shown(static_cast<uint8_t>(c.attr), form);
      const bool bold = form == ColourForm::BoldPalette;
      const std::string where = "attribute " + std::to_string(c.attr) + ", " + Name(form);
      EXPECT_EQ(shown.foreground, bold ? c.foreground & 7 : c.foreground) << where;
      EXPECT_EQ(shown.background, c.background) << where;
      EXPECT_EQ(shown.bold, bold && c.foreground >= 8) << where;
    }
  }
}

TEST(SgrColours, LightCyanOnBlueIsSentAsThePcsOwnColoursWhereTheyCanShow) {
  struct Case {
    ColourForm form;
    ColourSent sent;
    uint32_t foreground, background;  // what the terminal shows; 0: its theme's
  };
  const Case cases[] = {
      {ColourForm::Palette, ColourSent::Palette, 0, 0},
      {ColourForm::Cube, ColourSent::Indexed, 0x5FFFFF, 0x0000AF},  // entries 87 and 19
      {ColourForm::TrueColour, ColourSent::Rgb, 0x55FFFF, 0x0000AA},
  };
  for (const Case& c : cases) {
    const CellColours shown = Shown(27, c.form);
    EXPECT_EQ(shown.foregroundSent, c.sent) << Name(c.form);
    EXPECT_EQ(shown.backgroundSent, c.sent) << Name(c.form);
    EXPECT_EQ(shown.foregroundRgb, c.foreground) << Name(c.form);
    EXPECT_EQ(shown.backgroundRgb, c.background) << Name(c.form);
  }
  // The other colours of the default screens in the cube: cyan, light grey,
  // yellow, black.
  EXPECT_EQ(Shown(0x30, ColourForm::Cube).backgroundRgb, 0x00AFAFu);
  EXPECT_EQ(Shown(0x70, ColourForm::Cube).backgroundRgb, 0xAFAFAFu);
  EXPECT_EQ(Shown(0x1E, ColourForm::Cube).foregroundRgb, 0xFFFF5Fu);
  EXPECT_EQ(Shown(0x70, ColourForm::Cube).foregroundRgb, 0x000000u);
}

TEST(SgrColours, EveryChangeBetweenTwoAttributesShowsTheNewOne) {
  for (const ColourForm form : Forms) {
    for (int from = 0; from < 256; ++from) {
      EmulatedScreen screen(1, 257);
      std::string bytes = SgrChange(PenUnknown, static_cast<uint8_t>(from), form) + "x";
      for (int to = 0; to < 256; ++to)
        bytes += SgrChange(from, static_cast<uint8_t>(to), form) + "x" +
                 SgrChange(to, static_cast<uint8_t>(from), form);
      screen.Feed(bytes);
      ExpectShown(screen, 1, from, form, "start " + std::to_string(from));
      for (int to = 0; to < 256; ++to)
        ExpectShown(screen, to + 2, to, form, std::to_string(from) + " to " + std::to_string(to));
      if (HasFailure()) return;
    }
  }
}

TEST(SgrColours, AfterAResetEveryPartIsSet) {
  for (const ColourForm form : Forms) {
    for (int to = 0; to < 256; ++to) {
      EmulatedScreen screen(1, 2);
      screen.Feed("\x1B[0m" + SgrChange(PenDefault, static_cast<uint8_t>(to), form) + "x");
      ExpectShown(screen, 1, to, form, "attribute " + std::to_string(to));
    }
  }
}

TEST(SgrColours, NoChangeSendsNothing) {
  for (const ColourForm form : Forms)
    for (int attr = 0; attr < 256; ++attr)
      EXPECT_EQ(SgrChange(attr, static_cast<uint8_t>(attr), form), "") << Name(form);
}

// WCAG 2 contrast ratio of two sRGB colours.
double Luminance(uint32_t rgb) {
  const auto channel = [](uint32_t value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(rgb >> 16) + 0.7152 * channel((rgb >> 8) & 0xFF) +
         0.0722 * channel(rgb & 0xFF);
}

double Contrast(uint32_t first, uint32_t second) {
  const double a = Luminance(first), b = Luminance(second);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TEST(SgrColours, TheDefaultScreensReadAtAContrastOfAtLeast4Point5InTheExactForms) {
  // The text, the marked entry, the title row, the key bar and its digits,
  // the help's text and its Ok, the boxes, the prompt's field. The help's
  // key names (62) and title lines (63), yellow and white on cyan, are the
  // PC design's and stay at 2.7:1 and 2.9:1.
  struct Case {
    int attr;
    const char* use;
  };
  const Case cases[] = {{27, "text"},
                        {30, "marked entry"},
                        {48, "title row, key bar, help, prompt's field"},
                        {7, "key bar's digits"},
                        {15, "help's Ok"},
                        {112, "info box, search prompt"},
                        {79, "error box"}};
  for (const ColourForm form : {ColourForm::Cube, ColourForm::TrueColour}) {
    for (const Case& c : cases) {
      const CellColours shown = Shown(static_cast<uint8_t>(c.attr), form);
      EXPECT_GE(Contrast(shown.foregroundRgb, shown.backgroundRgb), 4.5)
          << c.use << " (" << c.attr << "), " << Name(form);
    }
  }
}

}  // namespace
