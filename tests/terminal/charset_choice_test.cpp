// The terminal's character set for the names in the environment, and for
// the codeset of a loaded locale.
#include <gtest/gtest.h>

#include "screen/terminal/environment.h"

namespace {

TEST(CharsetChoice, TheOverrideThenTheFirstLocaleNameDecide) {
  struct Case {
    const char* override;
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    CharsetChoice choice;
    TerminalEncoding encoding;  // when Named
  };
  const CharsetChoice Named = CharsetChoice::Named, FromLocale = CharsetChoice::FromLocale,
                      Unnamed = CharsetChoice::Unnamed;
  const TerminalEncoding Utf8 = TerminalEncoding::Utf8, Koi8r = TerminalEncoding::Koi8r,
                         Cp866 = TerminalEncoding::Cp866, Ascii = TerminalEncoding::Ascii;
  const Case cases[] = {
      // Nothing said of the terminal: every terminal emulator speaks UTF-8,
      // unless the terminal itself tells otherwise.
      {nullptr, nullptr, nullptr, nullptr, Unnamed, Utf8},
      {nullptr, "", "", "", Unnamed, Utf8},
      {nullptr, nullptr, nullptr, "C", Unnamed, Utf8},
      {nullptr, nullptr, nullptr, "POSIX", Unnamed, Utf8},
      {nullptr, nullptr, nullptr, "ru_RU", Unnamed, Utf8},
      {nullptr, nullptr, nullptr, "sr_RS@latin", Unnamed, Utf8},
      {nullptr, nullptr, nullptr, "ru_RU.", Unnamed, Utf8},
      // A named set, whether or not the locale exists here.
      {nullptr, nullptr, nullptr, "C.UTF-8", Named, Utf8},
      {nullptr, nullptr, nullptr, "en_US.UTF-8", Named, Utf8},
      {nullptr, nullptr, nullptr, "ru_RU.utf8", Named, Utf8},
      {nullptr, nullptr, nullptr, "ru_RU.UTF-8@euro", Named, Utf8},
      {nullptr, nullptr, nullptr, "ru_RU.KOI8-R", Named, Koi8r},
      {nullptr, nullptr, nullptr, "ru_RU.koi8r", Named, Koi8r},
      {nullptr, nullptr, nullptr, "ru_RU.CP866", Named, Cp866},
      {nullptr, nullptr, nullptr, "ru_RU.IBM866", Named, Cp866},
      {nullptr, nullptr, nullptr, "ru_RU.ibm-866", Named, Cp866},
      // A set alone, as macOS sends LC_CTYPE.
      {nullptr, nullptr, "UTF-8", nullptr, Named, Utf8},
      {nullptr, nullptr, "KOI8-R", "C.UTF-8", Named, Koi8r},
      // Other sets: only the locale can tell.
      {nullptr, nullptr, nullptr, "ru_RU.ISO-8859-5", FromLocale, Utf8},
      {nullptr, nullptr, nullptr, "ru_RU.CP1251", FromLocale, Utf8},
      {nullptr, nullptr, nullptr, "uk_UA.KOI8-U", FromLocale, Utf8},
      {nullptr, nullptr, nullptr, "en_US.ISO-8859-1@euro", FromLocale, Utf8},
      // The first non-empty of LC_ALL, LC_CTYPE, LANG.
      {nullptr, "ru_RU.KOI8-R", "C.UTF-8", "ru_RU.CP866", Named, Koi8r},
      {nullptr, "", "ru_RU.CP866", "C.UTF-8", Named, Cp866},
      {nullptr, nullptr, "", "ru_RU.KOI8-R", Named, Koi8r},
      {nullptr, "C", "ru_RU.KOI8-R", nullptr, Unnamed, Utf8},
      // The override before them all; empty is unset.
      {"utf-8", "ru_RU.KOI8-R", nullptr, nullptr, Named, Utf8},
      {"koi8-r", nullptr, nullptr, "C.UTF-8", Named, Koi8r},
      {"cp866", nullptr, nullptr, "ru_RU.CP1251", Named, Cp866},
      {"ascii", nullptr, nullptr, "C.UTF-8", Named, Ascii},
      {"", nullptr, nullptr, "ru_RU.KOI8-R", Named, Koi8r},
  };
  for (const Case& c : cases) {
    const auto text = [](const char* value) { return std::string(value ? value : "-"); };
    const std::string where = text(c.override) + " " + text(c.lcAll) + " " + text(c.lcCtype) +
                              " " + text(c.lang);
    TerminalEncoding encoding = TerminalEncoding::Ascii;
    const CharsetChoice choice = ChooseCharset(c.override, c.lcAll, c.lcCtype, c.lang, encoding);
    EXPECT_EQ(choice, c.choice) << where;
    if (choice == CharsetChoice::Named || choice == CharsetChoice::Unnamed) {
      EXPECT_EQ(encoding, c.encoding) << where;
    }
  }
}

// Only a set no name told is asked of the terminal, never on the Linux
// console; the answer's column after é at column 1 decides, no answer is
// UTF-8 as before.
TEST(CharsetChoice, TheTerminalIsAskedOnlyWhereNoNameToldAndItsAnswerDecides) {
  struct Case {
    const char* override;
    const char* lang;
    bool linuxConsole;
    bool asked;
    int reportedColumn;  // 0: no answer
    TerminalEncoding encoding;
  };
  const TerminalEncoding Utf8 = TerminalEncoding::Utf8, EightBit = TerminalEncoding::EightBit,
                         Koi8r = TerminalEncoding::Koi8r, Cp866 = TerminalEncoding::Cp866;
  const Case cases[] = {
      {nullptr, "C", false, true, 2, Utf8},
      {nullptr, "C", false, true, 3, EightBit},
      {nullptr, "C", false, true, 0, Utf8},
      {nullptr, nullptr, false, true, 3, EightBit},
      {nullptr, "ru_RU", false, true, 3, EightBit},
      {nullptr, "POSIX", false, true, 4, Utf8},  // no width of é that we know
      {nullptr, "C", true, false, 0, Utf8},
      // A set named is never second-guessed, and nothing waits.
      {nullptr, "C.UTF-8", false, false, 0, Utf8},
      {nullptr, "ru_RU.KOI8-R", false, false, 0, Koi8r},
      {"utf-8", "C", false, false, 0, Utf8},
      {"cp866", nullptr, false, false, 0, Cp866},
  };
  for (const Case& c : cases) {
    const std::string where = std::string(c.override ? c.override : "-") + " " +
                              (c.lang ? c.lang : "-") + (c.linuxConsole ? " linux" : "") +
                              " column " + std::to_string(c.reportedColumn);
    TerminalEncoding encoding = TerminalEncoding::Ascii;
    const CharsetChoice choice = ChooseCharset(c.override, nullptr, nullptr, c.lang, encoding);
    const bool asked = CharsetProbeWanted(choice, c.linuxConsole);
    EXPECT_EQ(asked, c.asked) << where;
    if (asked) encoding = ProbedEncoding(c.reportedColumn);
    EXPECT_EQ(encoding, c.encoding) << where;
  }
  // é in UTF-8: two bytes, neither of them a C1 control to an 8-bit terminal.
  EXPECT_NE(CharsetProbe.find("\x1B[1;1H\xC3\xA9\x1B[6n"), std::string_view::npos);
}

// The override is matched exactly: "utf-8" is accepted above, while "UTF-8", "utf8" and "utf-8 "
// with its trailing space are refused. LANG holds a usable "C.UTF-8" in each call, which shows
// that a bad override is reported and not passed over in favour of the locale.
TEST(CharsetChoice, AnyOtherOverrideIsRefused) {
  for (const char* value : {"UTF-8", "utf8", "koi8r", "KOI8-R", "ibm866", "latin1", "utf-8 "}) {
    TerminalEncoding encoding;
    EXPECT_EQ(ChooseCharset(value, nullptr, nullptr, "C.UTF-8", encoding),
              CharsetChoice::BadOverride)
        << value;
  }
}

TEST(CharsetChoice, ALoadedCodesetGivesItsSetIfItHoldsTheRussianLetters) {
  struct Case {
    const char* codeset;
    TerminalEncoding encoding;
  };
  const Case cases[] = {
      {"UTF-8", TerminalEncoding::Utf8},
      {"KOI8-R", TerminalEncoding::Koi8r},
      {"IBM866", TerminalEncoding::Cp866},
      {"ISO-8859-5", TerminalEncoding::SingleByte},
      {"CP1251", TerminalEncoding::SingleByte},
      {"KOI8-U", TerminalEncoding::SingleByte},
      {"ANSI_X3.4-1968", TerminalEncoding::Ascii},  // the C locale's
      {"ISO-8859-1", TerminalEncoding::Ascii},
      // Cyrillic only in two bytes, and capitals only at 80h-9Fh (C1).
      {"EUC-JP", TerminalEncoding::Ascii},
      {"MAC-CYRILLIC", TerminalEncoding::Ascii},
      {"NO-SUCH-SET", TerminalEncoding::Ascii},
  };
  for (const Case& c : cases) {
    Encoding encoding;
    SelectCodeset(encoding, c.codeset);
    EXPECT_EQ(encoding.encoding, c.encoding) << c.codeset;
  }
}

}  // namespace
