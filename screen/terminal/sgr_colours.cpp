// PC attributes as SGR: foreground bits 0-3, background bits 4-6, blink bit 7.
//
// The PC numbers its colours blue-green-red (1 blue, 4 red), ANSI red-green-
// blue (1 red, 4 blue). Palette indices only, never RGB, so that the user's
// theme holds. Bright foregrounds are 90-97, except on the Linux console,
// which knows no 9x and shows bold as bright.
#include "screen/terminal/terminal.h"

namespace {

// PC colour number (0-7) -> ANSI colour number.
constexpr int AnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void Append(std::string& parameters, int value) {
  if (!parameters.empty()) parameters += ';';
  parameters += std::to_string(value);
}

bool Bright(int attr) { return (attr & 0x08) != 0; }
bool Blinking(int attr) { return (attr & 0x80) != 0; }
int Foreground(int attr) { return AnsiColour[attr & 0x07]; }
int Background(int attr) { return AnsiColour[(attr >> 4) & 0x07]; }

}  // namespace

std::string SgrChange(int from, uint8_t to, bool boldForBright) {
  std::string parameters;
  const bool known = from >= 0;
  if (from == PenUnknown) parameters = "0";
  // After SGR 0 the pen holds no PC colour: every part must be set.
  const bool brightChanged = !known ? Bright(to) : Bright(from) != Bright(to);
  const bool foregroundChanged =
      !known || Foreground(from) != Foreground(to) || (!boldForBright && brightChanged);
  if (boldForBright && brightChanged) Append(parameters, Bright(to) ? 1 : 22);
  if (foregroundChanged)
    Append(parameters, Foreground(to) + (Bright(to) && !boldForBright ? 90 : 30));
  if (!known || Background(from) != Background(to)) Append(parameters, 40 + Background(to));
  if (!known ? Blinking(to) : Blinking(from) != Blinking(to))
    Append(parameters, Blinking(to) ? 5 : 25);
  if (parameters.empty()) return "";
  return "\x1B[" + parameters + "m";
}
