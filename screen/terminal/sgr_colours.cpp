// PC attributes as SGR: foreground bits 0-3, background bits 4-6, blink bit 7.
//
// The PC numbers its colours blue-green-red (1 blue, 4 red), ANSI red-green-
// blue (1 red, 4 blue). Palette indices are whatever the user's theme makes
// of them, and some default themes make light cyan on blue unreadable; where
// the terminal can show exact colours it gets the PC's own, in 24 bits or as
// the nearest entries of the 256-colour cube, which the usual themes leave
// alone. As palette indices bright foregrounds are 90-97, except on the
// Linux console, which knows no 9x and shows bold as bright. The blink bit
// is SGR 5 in every form.
#include "screen/terminal/terminal.h"

namespace {

ColourForm selected = ColourForm::Palette;

// PC colour number (0-7) -> ANSI colour number.
constexpr int AnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The PC's own colours (CGA), 0-15, as 0xRRGGBB.
constexpr uint32_t PcRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The levels of each channel in the 256-colour cube (entries 16-231).
constexpr int CubeLevels[6] = {0, 95, 135, 175, 215, 255};

int NearestLevel(int value) {
  int nearest = 0;
  for (int level = 1; level < 6; ++level) {
    const int distance = value - CubeLevels[level];
    const int best = value - CubeLevels[nearest];
    if (distance * distance < best * best) nearest = level;
  }
  return nearest;
}

int Red(uint32_t rgb) { return static_cast<int>(rgb >> 16); }
int Green(uint32_t rgb) { return static_cast<int>((rgb >> 8) & 0xFF); }
int Blue(uint32_t rgb) { return static_cast<int>(rgb & 0xFF); }

int CubeEntry(int colour) {
  const uint32_t rgb = PcRgb[colour];
  return 16 + 36 * NearestLevel(Red(rgb)) + 6 * NearestLevel(Green(rgb)) + NearestLevel(Blue(rgb));
}

void Append(std::string& parameters, const std::string& value) {
  if (!parameters.empty()) parameters += ';';
  parameters += value;
}

// SGR parameters for PC colour 0-15 in an exact form; base 38 foreground,
// 48 background.
std::string ExactColour(int base, int colour, ColourForm form) {
  if (form == ColourForm::Cube) return std::to_string(base) + ";5;" + std::to_string(CubeEntry(colour));
  const uint32_t rgb = PcRgb[colour];
  return std::to_string(base) + ";2;" + std::to_string(Red(rgb)) + ";" +
         std::to_string(Green(rgb)) + ";" + std::to_string(Blue(rgb));
}

bool Bright(int attr) { return (attr & 0x08) != 0; }
bool Blinking(int attr) { return (attr & 0x80) != 0; }
int PcForeground(int attr) { return attr & 0x0F; }
int PcBackground(int attr) { return (attr >> 4) & 0x07; }
int Foreground(int attr) { return AnsiColour[attr & 0x07]; }
int Background(int attr) { return AnsiColour[PcBackground(attr)]; }

// The palette forms: bright as 90-97, or as bold on the Linux console.
void PaletteChange(std::string& parameters, int from, uint8_t to, bool boldForBright) {
  const bool known = from >= 0;
  const bool brightChanged = !known ? Bright(to) : Bright(from) != Bright(to);
  const bool foregroundChanged =
      !known || Foreground(from) != Foreground(to) || (!boldForBright && brightChanged);
  if (boldForBright && brightChanged) Append(parameters, Bright(to) ? "1" : "22");
  if (foregroundChanged)
    Append(parameters, std::to_string(Foreground(to) + (Bright(to) && !boldForBright ? 90 : 30)));
  if (!known || Background(from) != Background(to))
    Append(parameters, std::to_string(40 + Background(to)));
}

void ExactChange(std::string& parameters, int from, uint8_t to, ColourForm form) {
  const bool known = from >= 0;
  if (!known || PcForeground(from) != PcForeground(to))
    Append(parameters, ExactColour(38, PcForeground(to), form));
  if (!known || PcBackground(from) != PcBackground(to))
    Append(parameters, ExactColour(48, PcBackground(to), form));
}

}  // namespace

void SelectColourForm(ColourForm form) { selected = form; }

ColourForm SelectedColourForm() { return selected; }

std::string SgrChange(int from, uint8_t to, ColourForm form) {
  std::string parameters;
  if (from == PenUnknown) parameters = "0";
  // After SGR 0 the pen holds no PC colour: every part must be set.
  if (form == ColourForm::Palette || form == ColourForm::BoldPalette)
    PaletteChange(parameters, from, to, form == ColourForm::BoldPalette);
  else
    ExactChange(parameters, from, to, form);
  if (from < 0 ? Blinking(to) : Blinking(from) != Blinking(to))
    Append(parameters, Blinking(to) ? "5" : "25");
  if (parameters.empty()) return "";
  return "\x1B[" + parameters + "m";
}
