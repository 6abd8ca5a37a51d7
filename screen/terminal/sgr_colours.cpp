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
#include <array>
#include <cstring>
#include <initializer_list>

#include "screen/terminal/encoding.h"

namespace {

// PC colour number (0-7) -> ANSI colour number.
constexpr int AnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The PC's own colours (CGA), 0-15, as 0xRRGGBB.
constexpr uint32_t PcRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The levels of each channel in the 256-colour cube (entries 16-231).
constexpr int CubeLevels[6] = {0, 95, 135, 175, 215, 255};

constexpr int NearestLevel(int value) {
  int nearest = 0;
  for (int level = 1; level < 6; ++level) {
    const int distance = value - CubeLevels[level];
    const int best = value - CubeLevels[nearest];
    if (distance * distance < best * best) nearest = level;
  }
  return nearest;
}

constexpr int Red(uint32_t rgb) { return static_cast<int>(rgb >> 16); }
constexpr int Green(uint32_t rgb) { return static_cast<int>((rgb >> 8) & 0xFF); }
constexpr int Blue(uint32_t rgb) { return static_cast<int>(rgb & 0xFF); }

constexpr int CubeEntry(int colour) {
  const uint32_t rgb = PcRgb[colour];
  return 16 + 36 * NearestLevel(Red(rgb)) + 6 * NearestLevel(Green(rgb)) + NearestLevel(Blue(rgb));
}

// Worked out when the program is built.
constexpr std::array<int, 16> CubeEntries = [] {
  std::array<int, 16> entries{};
  for (int colour = 0; colour < 16; ++colour) entries[static_cast<std::size_t>(colour)] = CubeEntry(colour);
  return entries;
}();

// One parameter in a slot of fixed size, so that a sequence is put together
// with one copy of a whole slot per parameter and appended to the output at
// once: the presenter asks for a change wherever the colours of the screen
// change. "38;2;255;255;255" is the longest.
struct Parameter {
  char text[16] = {};
  std::size_t size = 0;
};

// Numbers below 1000, joined by ";".
constexpr Parameter Joined(std::initializer_list<int> numbers) {
  Parameter parameter;
  for (const int number : numbers) {
    if (parameter.size > 0) parameter.text[parameter.size++] = ';';
    parameter.size += WriteDigits(parameter.text + parameter.size, static_cast<unsigned>(number));
  }
  return parameter;
}

// PC colour 0-15 in an exact form; base 38 foreground, 48 background.
constexpr Parameter ExactColour(int base, int colour, ColourForm form) {
  if (form == ColourForm::Cube) return Joined({base, 5, CubeEntries[static_cast<std::size_t>(colour)]});
  const uint32_t rgb = PcRgb[colour];
  return Joined({base, 2, Red(rgb), Green(rgb), Blue(rgb)});
}

// The parameters of every colour in one form.
struct FormParameters {
  Parameter foreground[16] = {};  // palette forms: by ANSI number, + 8 when bright (9x)
  Parameter background[8] = {};
};

constexpr FormParameters ParametersOf(ColourForm form) {
  FormParameters parameters;
  const bool exact = form == ColourForm::Cube || form == ColourForm::TrueColour;
  for (int colour = 0; colour < 16; ++colour)
    parameters.foreground[colour] = exact ? ExactColour(38, colour, form) : Joined({(colour < 8 ? 30 : 82) + colour});
  for (int colour = 0; colour < 8; ++colour)
    parameters.background[colour] = exact ? ExactColour(48, colour, form) : Joined({40 + colour});
  return parameters;
}

// Indexed by ColourForm.
constexpr FormParameters AllForms[] = {ParametersOf(ColourForm::Palette), ParametersOf(ColourForm::BoldPalette),
                                       ParametersOf(ColourForm::Cube), ParametersOf(ColourForm::TrueColour)};

constexpr Parameter Reset = Joined({0});
constexpr Parameter Bold = Joined({1});
constexpr Parameter NotBold = Joined({22});
constexpr Parameter Blink = Joined({5});
constexpr Parameter NotBlink = Joined({25});

// An SGR sequence being put together, "ESC [" and its parameters so far.
struct Sequence {
  // Room for the longest sequence and for the whole slot of its last
  // parameter.
  char bytes[64] = {'\x1B', '['};
  std::size_t size = 2;

  bool Empty() const { return size == 2; }
  void Add(const Parameter& parameter) {
    if (!Empty()) bytes[size++] = ';';
    std::memcpy(bytes + size, parameter.text, sizeof parameter.text);
    size += parameter.size;
  }
};

bool Bright(int attr) { return (attr & 0x08) != 0; }
bool Blinking(int attr) { return (attr & 0x80) != 0; }
int PcForeground(int attr) { return attr & 0x0F; }
int PcBackground(int attr) { return (attr >> 4) & 0x07; }
int Foreground(int attr) { return AnsiColour[attr & 0x07]; }
int Background(int attr) { return AnsiColour[PcBackground(attr)]; }

// The palette forms: bright as 90-97, or as bold on the Linux console.
void PaletteChange(Sequence& sequence, int from, uint8_t to, bool boldForBright, const FormParameters& parameters) {
  const bool known = from >= 0;
  const bool brightChanged = !known ? Bright(to) : Bright(from) != Bright(to);
  const bool foregroundChanged =
      !known || Foreground(from) != Foreground(to) || (!boldForBright && brightChanged);
  if (boldForBright && brightChanged) sequence.Add(Bright(to) ? Bold : NotBold);
  if (foregroundChanged)
    sequence.Add(parameters.foreground[Foreground(to) + (Bright(to) && !boldForBright ? 8 : 0)]);
  if (!known || Background(from) != Background(to)) sequence.Add(parameters.background[Background(to)]);
}

void ExactChange(Sequence& sequence, int from, uint8_t to, const FormParameters& parameters) {
  const bool known = from >= 0;
  if (!known || PcForeground(from) != PcForeground(to)) sequence.Add(parameters.foreground[PcForeground(to)]);
  if (!known || PcBackground(from) != PcBackground(to)) sequence.Add(parameters.background[PcBackground(to)]);
}

}  // namespace

void AppendSgrChange(std::string& out, int from, uint8_t to, ColourForm form) {
  Sequence sequence;
  if (from == PenUnknown) sequence.Add(Reset);
  // After SGR 0 the pen holds no PC colour: every part must be set.
  const FormParameters& parameters = AllForms[static_cast<std::size_t>(form)];
  if (form == ColourForm::Palette || form == ColourForm::BoldPalette)
    PaletteChange(sequence, from, to, form == ColourForm::BoldPalette, parameters);
  else
    ExactChange(sequence, from, to, parameters);
  if (from < 0 ? Blinking(to) : Blinking(from) != Blinking(to)) sequence.Add(Blinking(to) ? Blink : NotBlink);
  if (sequence.Empty()) return;
  sequence.bytes[sequence.size++] = 'm';
  out.append(sequence.bytes, sequence.size);
}
