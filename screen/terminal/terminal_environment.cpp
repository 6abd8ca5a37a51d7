// What the environment says of the terminal: its character set and the form
// of its colours, each chosen by its own rules, with the user's overrides.
#include <langinfo.h>
#include <locale.h>

#include <cstdio>
#include <cstdlib>

#include "screen/terminal/environment.h"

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

}  // namespace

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
    return choice;
  }
  const std::string codeset = LoadedCodeset();
  if (codeset.empty())
    SelectEncoding(chosen, TerminalEncoding::Ascii);
  else
    SelectCodeset(chosen, codeset);
  return choice;
}
