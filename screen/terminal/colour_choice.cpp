// The form of the colours, from what the environment says of the terminal.
//
// Exact colours only where the terminal is known to show them. Under GNU
// screen and tmux, COLORTERM comes from the outer terminal and says nothing
// of the multiplexer, which passes on at most the 256-colour cube, and a
// TERM of theirs without "256" promises only the palette.
#include <cstring>

#include "screen/terminal/environment.h"

namespace {

bool Is(const char* value, const char* expected) {
  return value != nullptr && std::strcmp(value, expected) == 0;
}

bool StartsWith(const char* value, const char* prefix) {
  return value != nullptr && std::strncmp(value, prefix, std::strlen(prefix)) == 0;
}

bool Contains(const char* value, const char* part) {
  return value != nullptr && std::strstr(value, part) != nullptr;
}

}  // namespace

bool ChooseColourForm(const char* override, const char* term, const char* colourTerm,
                      ColourForm& form) {
  const bool linuxConsole = Is(term, "linux");
  const ColourForm palette = linuxConsole ? ColourForm::BoldPalette : ColourForm::Palette;
  if (Given(override)) {
    if (Is(override, "palette"))
      form = palette;
    else if (Is(override, "256"))
      form = ColourForm::Cube;
    else if (Is(override, "24bit"))
      form = ColourForm::TrueColour;
    else
      return false;
    return true;
  }
  const bool multiplexer = StartsWith(term, "screen") || StartsWith(term, "tmux");
  if (linuxConsole || StartsWith(term, "vt") || (multiplexer && !Contains(term, "256")))
    form = palette;
  else if (multiplexer)
    form = ColourForm::Cube;
  else if (Is(colourTerm, "truecolor") || Is(colourTerm, "24bit"))
    form = ColourForm::TrueColour;
  else if (Contains(term, "256color"))
    form = ColourForm::Cube;
  else
    form = ColourForm::Palette;
  return true;
}
