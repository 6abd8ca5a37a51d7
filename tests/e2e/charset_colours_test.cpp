// The character set and the colours that the real program chooses from its
// environment, seen through a UTF-8 terminal emulator.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/press.h"
#include "tests/e2e/program_sandbox.h"
#include "tests/e2e/pty_terminal.h"

namespace {

constexpr int Black = 0, Blue = 4, Cyan = 6, LightCyan = 14;

// Keys typed ahead are dropped: each waits for the program to settle.
// No locale at all (after su, in a bare ssh or service environment), the C
// locale, and a locale never generated here: the terminal is taken to speak
// UTF-8, for what is shown and for what is typed.
TEST(CharsetEndToEnd, WithoutAUsableLocaleRussianIsShownAndTypedInUtf8) {
  struct Case {
    const char* lang;  // null: unset, with every LC_* variable
  };
  for (const Case c : {Case{nullptr}, Case{"C"}, Case{"ru_RU.UTF-8"}}) {
    const std::string where = c.lang ? c.lang : "no LANG";
    ProgramSandbox sandbox;
    sandbox.UseDocument("viewer/k73qv.txt");
    PtyOptions options = sandbox.Options();
    if (c.lang)
      options.environment.push_back({"LANG", c.lang});
    else
      options.unset.push_back("LANG");
    PtyTerminal terminal(options);
    ASSERT_TRUE(terminal.WaitForText("ПРАВИЛА ЭХОКОНФЕРЕНЦИЙ РЕГИОНА 73")) << where << "\n"
                                                                          << terminal.ScreenText();
    EXPECT_EQ(terminal.Row(17), "   1.5. Положение номер 5") << where;

    Press(terminal, Keys::F7);
    ASSERT_TRUE(terminal.WaitForText("Search for the string")) << where;
    for (const std::string typed : {"с", "Т", "Р", "О", "К", "А", " ", "3", "0"})
      Press(terminal, typed);
    EXPECT_NE(terminal.Row(9).find("║ сТРОКА 30"), std::string::npos) << where << ": " << terminal.Row(9);
    // Found as CP866 text: the match lies in section 3.0.
    Press(terminal, Keys::Enter);
    EXPECT_EQ(terminal.Row(17), "3.0. УСТАВ") << where << "\n" << terminal.ScreenText();
    EXPECT_EQ(terminal.CursorRow(), 17) << where;
    terminal.Send(Keys::Esc);
    EXPECT_EQ(terminal.WaitForExit(), 0) << where;
  }
}

// An xterm started in the C locale is 8-bit and takes the UTF-8 bytes
// 80h-9Fh for C1 controls. Asked, it shows é in two cells: from then on it
// gets no byte above 7Fh (the probe's é is the only one), nothing having
// been drawn before the answer, and the screen stays whole in ASCII.
TEST(CharsetEndToEnd, AnEightBitTerminalThatNoNameToldGetsNoByteAbove7Fh) {
  ProgramSandbox sandbox;
  sandbox.UseDocument("viewer/k73qv.txt");
  PtyOptions options = sandbox.Options();
  options.environment.push_back({"LANG", "C"});
  options.eightBit = true;
  PtyTerminal terminal(options);
  ASSERT_TRUE(terminal.WaitForText("Policy Viewer: CONTENTS")) << terminal.ScreenText();
  ASSERT_TRUE(terminal.WaitForText("   1.2. ????")) << terminal.ScreenText();
  EXPECT_NE(terminal.ScreenText().find("\n-----"), std::string::npos) << terminal.ScreenText();
  Press(terminal, Keys::F7);
  ASSERT_TRUE(terminal.WaitForText("Search for the string")) << terminal.ScreenText();
  Press(terminal, "x");
  EXPECT_NE(terminal.Row(9).find("| x"), std::string::npos) << terminal.Row(9);
  Press(terminal, Keys::Esc);
  terminal.Send(Keys::Esc);
  EXPECT_EQ(terminal.WaitForExit(), 0);

  std::string output = terminal.Output();
  const size_t probe = output.find("\xC3\xA9\x1B[6n");
  ASSERT_NE(probe, std::string::npos) << "not asked";
  output.erase(probe, 2);
  for (size_t at = 0; at < output.size(); ++at)
    ASSERT_LT(static_cast<unsigned char>(output[at]), 0x80)
        << "byte " << at << " of " << output.size() << ": "
        << testing::PrintToString(output.substr(at > 20 ? at - 20 : 0, 40));
}

TEST(ColoursEndToEnd, TheTextComesInTheFormTheEnvironmentChooses) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> environment;
    ColourSent sent;
  };
  const Case cases[] = {
      {{{"TERM", "xterm-256color"}}, ColourSent::Indexed},
      {{{"TERM", "xterm"}, {"COLORTERM", "truecolor"}}, ColourSent::Rgb},
      {{{"TERM", "tmux-256color"}, {"COLORTERM", "truecolor"}}, ColourSent::Indexed},
      {{{"TERM", "xterm"}}, ColourSent::Palette},
      {{{"TERM", "screen"}, {"QUORVAL_COLORS", "24bit"}}, ColourSent::Rgb},
  };
  for (const Case& c : cases) {
    const std::string where = c.environment[0].second + (c.environment.size() > 1 ? " " + c.environment[1].second : "");
    ProgramSandbox sandbox;
    sandbox.UseDocument("viewer/k73qv.txt");
    PtyOptions options = sandbox.Options();
    options.environment.insert(options.environment.end(), c.environment.begin(), c.environment.end());
    PtyTerminal terminal(options);
    ASSERT_TRUE(terminal.WaitUntilIdle()) << where;
    // The title row black on cyan, the text light cyan on blue.
    const CellColours title = terminal.ColoursAt(1, 1);
    const CellColours text = terminal.ColoursAt(12, 1);
    EXPECT_EQ(title.foreground, Black) << where;
    EXPECT_EQ(title.background, Cyan) << where;
    EXPECT_EQ(text.foreground, LightCyan) << where;
    EXPECT_EQ(text.background, Blue) << where;
    EXPECT_FALSE(text.bold) << where;
    for (const ColourSent sent : {title.foregroundSent, title.backgroundSent, text.foregroundSent,
                                  text.backgroundSent})
      EXPECT_EQ(sent, c.sent) << where;
  }
}

TEST(ChoicesEndToEnd, AnOverrideWithABadValueIsAUsageErrorBeforeTheTerminalIsTaken) {
  struct Case {
    const char* variable;
    const char* value;
    const char* message;
  };
  const Case cases[] = {
      {"QUORVAL_COLORS", "truecolor", "quorval: QUORVAL_COLORS must be palette, 256 or 24bit\n"},
      {"QUORVAL_CHARSET", "UTF-8", "quorval: QUORVAL_CHARSET must be utf-8, koi8-r, cp866 or ascii\n"},
  };
  for (const Case& c : cases) {
    ProgramSandbox sandbox;
    sandbox.UseDocument("viewer/k73qv.txt");
    PtyOptions options = sandbox.Options();
    options.environment.push_back({c.variable, c.value});
    options.errorFile = sandbox.Path("errors");
    PtyTerminal terminal(options);
    EXPECT_EQ(terminal.WaitForExit(), 2) << c.variable;
    EXPECT_EQ(sandbox.Read("errors"), c.message);
    EXPECT_EQ(terminal.Output(), "") << c.variable << ": the terminal was touched";
  }
}

}  // namespace
