// The form of the colours for what the environment says of the terminal.
#include <gtest/gtest.h>

#include "screen/terminal/environment.h"

namespace {

// Passes each row to ChooseColourForm and compares the form it writes to the last argument. The
// rows fix the precedence: a non-empty override first, then the terminal's name, and the colour
// variable where the name leaves the question open. So "xterm" with "24bit" gives Rgb, while
// "vt100" with "truecolor" stays Palette.
TEST(ColourChoice, TheFormFollowsTheOverrideThenTermThenColorterm) {
  struct Case {
    const char* override;
    const char* term;
    const char* colourTerm;
    ColourForm form;
  };
  const ColourForm Palette = ColourForm::Palette, Bold = ColourForm::BoldPalette,
                   Cube = ColourForm::Cube, Rgb = ColourForm::TrueColour;
  const Case cases[] = {
      // What the terminal says of itself.
      {nullptr, "xterm-256color", nullptr, Cube},
      {nullptr, "xterm-256color", "truecolor", Rgb},
      {nullptr, "xterm", "24bit", Rgb},
      {nullptr, "xterm-kitty", "truecolor", Rgb},
      {nullptr, "rxvt-unicode-256color", "", Cube},
      {nullptr, "xterm", nullptr, Palette},
      {nullptr, "xterm", "yes", Palette},
      {nullptr, nullptr, nullptr, Palette},
      // Terminals known to take only the palette, whatever COLORTERM says.
      {nullptr, "linux", "truecolor", Bold},
      {nullptr, "vt100", "truecolor", Palette},
      {nullptr, "vt220", nullptr, Palette},
      // Multiplexers: COLORTERM is the outer terminal's.
      {nullptr, "screen", "truecolor", Palette},
      {nullptr, "tmux", "truecolor", Palette},
      {nullptr, "screen.xterm-new", nullptr, Palette},
      {nullptr, "screen-256color", "truecolor", Cube},
      {nullptr, "tmux-256color", "truecolor", Cube},
      {nullptr, "screen.xterm-256color", nullptr, Cube},
      // The override wins; palette keeps the Linux console's bold.
      {"palette", "xterm-256color", "truecolor", Palette},
      {"palette", "linux", nullptr, Bold},
      {"256", "xterm", nullptr, Cube},
      {"256", "linux", nullptr, Cube},
      {"24bit", "tmux-256color", nullptr, Rgb},
      {"24bit", "screen", nullptr, Rgb},
      {"", "xterm-256color", nullptr, Cube},
  };
  for (const Case& c : cases) {
    // Starts as Palette, so a call that returned true without writing the form would still fail in
    // the rows that expect Cube, Rgb or Bold.
    ColourForm form = ColourForm::Palette;
    // A std::string cannot be made from a null pointer, so an unset variable is shown as a dash.
    const std::string where = std::string(c.override ? c.override : "-") + " " +
                              (c.term ? c.term : "-") + " " + (c.colourTerm ? c.colourTerm : "-");
    // A refusal ends the test here, as there is no form to compare; a wrong form marks its row and
    // the loop goes on.
    ASSERT_TRUE(ChooseColourForm(c.override, c.term, c.colourTerm, form)) << where;
    EXPECT_EQ(form, c.form) << where;
  }
}

// The words are matched exactly: another case, a hyphen, a leading blank or a longer tail makes a
// refusal, although the terminal's name here would give Cube by itself.
TEST(ColourChoice, AnyOtherOverrideIsRefused) {
  for (const char* value : {"truecolor", "Palette", "16", "24-bit", " 256", "256color"}) {
    ColourForm form;
    EXPECT_FALSE(ChooseColourForm(value, "xterm-256color", nullptr, form)) << value;
  }
}

}  // namespace
