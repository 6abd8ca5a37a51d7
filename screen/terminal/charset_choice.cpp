// The terminal's character set, from the names the environment gives.
//
// A locale name that names its set is believed whether or not the locale was
// ever generated here: ssh forwards LANG values the server often lacks. A
// locale with no set in its name (unset, C, POSIX, ru_RU) says nothing of
// the terminal, and every terminal emulator of today speaks UTF-8; tmux
// reads the names in the same way. But an xterm started in the C locale is
// 8-bit and takes the UTF-8 bytes 80h-9Fh for C1 controls: where no name
// tells, the terminal is asked how wide it shows a two-byte character. Only
// other sets need the locale loaded.
#include <cctype>

#include "screen/terminal/environment.h"

namespace {

// The set named in a locale name: after the ".", before an "@modifier".
std::string CodesetPart(const std::string& name) {
  const size_t dot = name.find('.');
  if (dot == std::string::npos) return "";
  const size_t modifier = name.find('@', dot);
  return name.substr(dot + 1, modifier == std::string::npos ? std::string::npos : modifier - dot - 1);
}

}  // namespace

bool NamedEncoding(const std::string& name, TerminalEncoding& encoding) {
  std::string plain;
  for (const char c : name)
    if (c != '-' && c != '_') plain += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (plain == "UTF8")
    encoding = TerminalEncoding::Utf8;
  else if (plain == "KOI8R")
    encoding = TerminalEncoding::Koi8r;
  else if (plain == "CP866" || plain == "IBM866" || plain == "866")
    encoding = TerminalEncoding::Cp866;
  else
    return false;
  return true;
}

CharsetChoice ChooseCharset(const char* override, const char* lcAll, const char* lcCtype,
                            const char* lang, TerminalEncoding& encoding) {
  if (Given(override)) {
    const std::string value = override;
    if (value == "utf-8")
      encoding = TerminalEncoding::Utf8;
    else if (value == "koi8-r")
      encoding = TerminalEncoding::Koi8r;
    else if (value == "cp866")
      encoding = TerminalEncoding::Cp866;
    else if (value == "ascii")
      encoding = TerminalEncoding::Ascii;
    else
      return CharsetChoice::BadOverride;
    return CharsetChoice::Named;
  }
  const char* const name = Given(lcAll) ? lcAll : Given(lcCtype) ? lcCtype : Given(lang) ? lang : "";
  const std::string locale = name;
  const std::string codeset = CodesetPart(locale);
  // LC_CTYPE=UTF-8, as macOS sends it, is a set without a locale.
  if (NamedEncoding(codeset.empty() ? locale : codeset, encoding)) return CharsetChoice::Named;
  if (!codeset.empty()) return CharsetChoice::FromLocale;
  encoding = TerminalEncoding::Utf8;
  return CharsetChoice::Unnamed;
}

bool CharsetProbeWanted(CharsetChoice choice, bool linuxConsole) {
  return choice == CharsetChoice::Unnamed && !linuxConsole;
}

TerminalEncoding ProbedEncoding(int reportedColumn) {
  return reportedColumn == 3 ? TerminalEncoding::EightBit : TerminalEncoding::Utf8;
}
