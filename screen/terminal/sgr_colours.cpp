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

// SGR parameters for PC colour 0-15 in an exact form; base 38 foreground,
// 48 background.
std::string ExactColour(int base, int colour, ColourForm form) {
  std::string parameters = std::to_string(base);
  if (form == ColourForm::Cube) {
    parameters += ";5;";
    parameters += std::to_string(CubeEntry(colour));
    return parameters;
  }
  const uint32_t rgb = PcRgb[colour];
  parameters += ";2;";
  parameters += std::to_string(Red(rgb));
  parameters += ';';
  parameters += std::to_string(Green(rgb));
  parameters += ';';
  parameters += std::to_string(Blue(rgb));
  return parameters;
}

// The parameters of every colour in one form, made the first time the form
// is asked for: the presenter asks for a change wherever the colours of the
// screen change.
struct FormParameters {
  bool made = false;
  std::string foreground[16];  // palette forms: by ANSI number, + 8 when bright (9x)
  std::string background[8];
};

const FormParameters& ParametersOf(ColourForm form) {
  static FormParameters all[4];
  FormParameters& parameters = all[static_cast<std::size_t>(form)];
  if (parameters.made) return parameters;
  const bool exact = form == ColourForm::Cube || form == ColourForm::TrueColour;
  for (int colour = 0; colour < 16; ++colour)
    parameters.foreground[colour] =
        exact ? ExactColour(38, colour, form) : std::to_string((colour < 8 ? 30 : 82) + colour);
  for (int colour = 0; colour < 8; ++colour)
    parameters.background[colour] = exact ? ExactColour(48, colour, form) : std::to_string(40 + colour);
  parameters.made = true;
  return parameters;
}

// Appends one parameter to the sequence whose parameters start at `first`.
void Append(std::string& out, std::size_t first, const std::string& value) {
  if (out.size() > first) out += ';';
  out += value;
}

bool Bright(int attr) { return (attr & 0x08) != 0; }
bool Blinking(int attr) { return (attr & 0x80) != 0; }
int PcForeground(int attr) { return attr & 0x0F; }
int PcBackground(int attr) { return (attr >> 4) & 0x07; }
int Foreground(int attr) { return AnsiColour[attr & 0x07]; }
int Background(int attr) { return AnsiColour[PcBackground(attr)]; }

// The palette forms: bright as 90-97, or as bold on the Linux console.
void PaletteChange(std::string& out, std::size_t first, int from, uint8_t to, bool boldForBright,
                   const FormParameters& parameters) {
  const bool known = from >= 0;
  const bool brightChanged = !known ? Bright(to) : Bright(from) != Bright(to);
  const bool foregroundChanged =
      !known || Foreground(from) != Foreground(to) || (!boldForBright && brightChanged);
  if (boldForBright && brightChanged) Append(out, first, Bright(to) ? "1" : "22");
  if (foregroundChanged)
    Append(out, first, parameters.foreground[Foreground(to) + (Bright(to) && !boldForBright ? 8 : 0)]);
  if (!known || Background(from) != Background(to)) Append(out, first, parameters.background[Background(to)]);
}

void ExactChange(std::string& out, std::size_t first, int from, uint8_t to, const FormParameters& parameters) {
  const bool known = from >= 0;
  if (!known || PcForeground(from) != PcForeground(to))
    Append(out, first, parameters.foreground[PcForeground(to)]);
  if (!known || PcBackground(from) != PcBackground(to))
    Append(out, first, parameters.background[PcBackground(to)]);
}

}  // namespace

void SelectColourForm(ColourForm form) { selected = form; }

ColourForm SelectedColourForm() { return selected; }

void AppendSgrChange(std::string& out, int from, uint8_t to, ColourForm form) {
  const std::size_t start = out.size();
  out += "\x1B[";
  const std::size_t first = out.size();
  if (from == PenUnknown) out += '0';
  // After SGR 0 the pen holds no PC colour: every part must be set.
  const FormParameters& parameters = ParametersOf(form);
  if (form == ColourForm::Palette || form == ColourForm::BoldPalette)
    PaletteChange(out, first, from, to, form == ColourForm::BoldPalette, parameters);
  else
    ExactChange(out, first, from, to, parameters);
  if (from < 0 ? Blinking(to) : Blinking(from) != Blinking(to)) Append(out, first, Blinking(to) ? "5" : "25");
  if (out.size() == first)
    out.resize(start);
  else
    out += 'm';
}

std::string SgrChange(int from, uint8_t to, ColourForm form) {
  std::string out;
  AppendSgrChange(out, from, to, form);
  return out;
}
