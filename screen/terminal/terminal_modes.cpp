// The terminal's modes that the program sets while it runs, and the cursor
// shape, each given back as the program found it.
//
// The start asks the terminal for the state of each mode (DECRQM) and for
// its cursor shape (DECRQSS) while the normal screen is still the active one,
// then takes the alternate screen, then asks for its primary device
// attributes, which every terminal answers, and answers after the others:
// once they are in, no other answer is on its way, and the decoder takes no
// more. Nothing waits for the answers. A mode answered
// as reset is set, and reset on the way out; one answered as set, as fixed,
// or as unknown to the terminal is left alone. A mode no answer told of by
// the time the device attributes come, or the program first waits for a key,
// is set as for a terminal that never answers: bracketed paste everywhere,
// the others on xterm only; those it sets are reset on the way out. An answer
// that comes later still tells the state as found (its query went out before
// the set) and corrects the way out.
//
// The program changes the cursor shape only where it can give it back: where
// the terminal told its shape, and on the Linux console, whose ESC [ ? 0 c is
// its own default. A default by name cannot serve: ESC [ 0 q is a blinking
// block to xterm, and st, Alacritty and Konsole take it for their configured
// shape, not the one the user set since. The shape goes back after the
// alternate screen is left, on the screen it was asked on.
#include "screen/terminal/terminal_modes.h"

namespace {

std::string ModeSequence(const HeldMode& mode, const char* ending) {
  return "\x1B[?" + std::to_string(mode.number) + ending;
}

std::string SetMode(HeldMode& mode) {
  mode.giveBack = true;
  if (mode.set) return "";
  mode.set = true;
  return ModeSequence(mode, "h");
}

}  // namespace

TerminalKind KindOfTerminal(const char* term) {
  const std::string name = term != nullptr ? term : "";
  TerminalKind terminal{};
  terminal.xterm = name.compare(0, 5, "xterm") == 0;
  terminal.linuxConsole = name == "linux";
  terminal.gnuScreen = name.compare(0, 6, "screen") == 0;
  return terminal;
}

std::string StartTerminalModes(TerminalModes& modes, const TerminalKind& kind, std::string_view probe) {
  modes = {};
  modes.kind = kind;
  // The Linux console knows none of the modes and would show the DCS as
  // text: it is asked nothing.
  modes.complete = kind.linuxConsole;
  if (kind.linuxConsole) return ScreenTaken(modes);
  std::string queries;
  for (const HeldMode& mode : modes.modes) queries += ModeSequence(mode, "$p");
  if (!kind.gnuScreen) queries += "\x1BP$q q\x1B\\";
  return queries + ScreenTaken(modes) + std::string(probe) + "\x1B[c";
}

std::string ScreenTaken(const TerminalModes& modes) {
  return "\x1B[?1049h\x1B[?7l\x1B[?1000l\x1B[?1002l\x1B[?1003l\x1B[?1004l" + TerminalModesAgain(modes);
}

std::string TerminalReported(TerminalModes& modes, const TerminalReport& report) {
  switch (report.kind) {
    case TerminalReport::ModeState:
      for (HeldMode& mode : modes.modes) {
        if (mode.number != report.mode || mode.answered) continue;
        mode.answered = true;
        if (report.state == 2) return SetMode(mode);
        mode.giveBack = false;
      }
      return "";
    case TerminalReport::CursorShape:
      modes.shapeKnown = report.shapeKnown;
      modes.shape = report.shape;
      return "";
    case TerminalReport::CursorPosition:
      return "";
    case TerminalReport::DeviceAttributes:
      modes.complete = true;
      return SettleTerminalModes(modes);
  }
  return "";
}

std::string SettleTerminalModes(TerminalModes& modes) {
  if (modes.settled) return "";
  modes.settled = true;
  std::string out;
  for (HeldMode& mode : modes.modes)
    if (!mode.answered && (modes.kind.xterm || !mode.onlyOnXterm)) out += SetMode(mode);
  return out;
}

std::string TerminalModesAgain(const TerminalModes& modes) {
  std::string out;
  for (const HeldMode& mode : modes.modes)
    if (mode.giveBack) out += ModeSequence(mode, "h");
  return out;
}

// The presenter keeps a scroll region set between its scrolls; it is the
// terminal's, not the screen's, and would stay on the normal screen.
std::string TerminalGivenBack(const TerminalModes& modes, bool cursorShapeChanged) {
  std::string out = "\x1B[r\x1B[0m\x1B[?7h";
  for (const HeldMode& mode : modes.modes)
    if (mode.giveBack) out += ModeSequence(mode, "l");
  out += "\x1B[?25h\x1B[?1049l";
  if (!cursorShapeChanged) return out;
  if (modes.kind.linuxConsole) return out + "\x1B[?0c";
  if (modes.shapeKnown) return out + "\x1B[" + modes.shape + " q";
  return out;
}

bool CursorShapeCanBeGivenBack(const TerminalModes& modes) { return modes.kind.linuxConsole || modes.shapeKnown; }
