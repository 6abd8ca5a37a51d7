// What the environment says of the terminal: its character set and the form
// of its colours, each chosen by its own rules, with the user's overrides.
#include <langinfo.h>
#include <locale.h>

#include <cstdio>
#include <cstdlib>

#include "screen/terminal/environment.h"
#include "screen/trace.h"

namespace {

[[noreturn]] void UsageError(const char* message) {
  std::fprintf(stderr, "quorval: %s\n", message);
  std::exit(2);
}

// The codeset of the locale that the environment names; empty when it cannot
// be loaded. Loaded on its own, not made the program's: the rest of the
// program keeps the C locale.
std::string LoadedCodeset() {
  const locale_t loaded = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (loaded == static_cast<locale_t>(nullptr)) return "";
  const std::string codeset = nl_langinfo_l(CODESET, loaded);
  freelocale(loaded);
  return codeset;
}

void TraceChoice(const Encoding& chosen, const std::string& codeset) {
  if (!Tracing()) return;
  TraceLine("colours " + ColourFormName(chosen.colourForm));
  const bool locales = chosen.encoding == TerminalEncoding::SingleByte;
  TraceLine("charset " + (locales ? codeset : EncodingName(chosen.encoding)));
}

}  // namespace

std::string EncodingName(TerminalEncoding encoding) {
  switch (encoding) {
    case TerminalEncoding::Utf8: return "utf-8";
    case TerminalEncoding::Koi8r: return "koi8-r";
    case TerminalEncoding::Cp866: return "cp866";
    case TerminalEncoding::SingleByte: return "single-byte";
    case TerminalEncoding::Ascii: return "ascii";
    case TerminalEncoding::EightBit: return "ascii, an 8-bit terminal's";
  }
  return "?";
}

std::string ColourFormName(ColourForm form) {
  switch (form) {
    case ColourForm::Palette: return "palette";
    case ColourForm::BoldPalette: return "palette, bright as bold";
    case ColourForm::Cube: return "256";
    case ColourForm::TrueColour: return "24bit";
  }
  return "?";
}

CharsetChoice ChooseFromEnvironment(Encoding& chosen) {
  ColourForm form;
  if (!ChooseColourForm(std::getenv("QUORVAL_COLORS"), std::getenv("TERM"),
                        std::getenv("COLORTERM"), form))
    UsageError("QUORVAL_COLORS must be palette, 256 or 24bit");
  TerminalEncoding encoding;
  const CharsetChoice choice = ChooseCharset(std::getenv("QUORVAL_CHARSET"), std::getenv("LC_ALL"),
                                             std::getenv("LC_CTYPE"), std::getenv("LANG"), encoding);
  if (choice == CharsetChoice::BadOverride)
    UsageError("QUORVAL_CHARSET must be utf-8, koi8-r, cp866 or ascii");
  chosen.colourForm = form;
  if (choice == CharsetChoice::Named || choice == CharsetChoice::Unnamed) {
    SelectEncoding(chosen, encoding);
    TraceChoice(chosen, "");
    return choice;
  }
  const std::string codeset = LoadedCodeset();
  if (codeset.empty())
    SelectEncoding(chosen, TerminalEncoding::Ascii);
  else
    SelectCodeset(chosen, codeset);
  TraceChoice(chosen, codeset);
  return choice;
}
