// The modes the program sets while it runs (bracketed paste, alternate
// scroll, meta sends ESC) and the cursor shape, given back as the terminal
// had them: asked of libvterm, which answers, and of a terminal that does
// not.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/program_sandbox.h"
#include "tests/e2e/pty_terminal.h"

namespace {

PtyOptions DemoOptions(const std::vector<std::pair<std::string, std::string>>& environment,
                       bool answerQueries) {
  PtyOptions options;
  options.argv = {CONSOLE_DEMO_BINARY};
  options.environment = environment;
  options.answerQueries = answerQueries;
  return options;
}

// What the program wrote on its way out.
std::string WayOut(const PtyTerminal& terminal) {
  const std::string& output = terminal.Output();
  const size_t start = output.rfind("\x1B[?7h");
  return start == std::string::npos ? "" : output.substr(start);
}

// Runs the console demo, whose cursor is shown, to its end by Esc.
std::string RunDemo(const PtyOptions& options, std::string& whileRunning) {
  PtyTerminal terminal(options);
  EXPECT_TRUE(terminal.WaitUntilIdle()) << terminal.ScreenText();
  whileRunning = terminal.Output();
  terminal.Send(Keys::Esc);
  EXPECT_EQ(terminal.WaitForExit(), 0);
  return WayOut(terminal);
}

TEST(TerminalModesEndToEnd, WhatTheTerminalAnswersGoesBackAsItWas) {
  // libvterm: bracketed paste reset, 1007 and 1036 unknown, a blinking block.
  std::string whileRunning;
  const std::string wayOut = RunDemo(DemoOptions({}, true), whileRunning);
  EXPECT_NE(whileRunning.find("\x1B[?2004h"), std::string::npos);
  EXPECT_NE(wayOut.find("\x1B[?2004l"), std::string::npos) << testing::PrintToString(wayOut);
  EXPECT_NE(wayOut.find("\x1B[1 q"), std::string::npos) << testing::PrintToString(wayOut);
  for (const std::string left : {"\x1B[?1007l", "\x1B[?1036l", "\x1B[0 q"})
    EXPECT_EQ(wayOut.find(left), std::string::npos) << testing::PrintToString(left);
}

TEST(TerminalModesEndToEnd, WithoutAnswersOnlyWhatItSetGoesBackAndTheShapeOnlyWhereKnown) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> environment;
    std::vector<std::string> givenBack;
    std::vector<std::string> notSent;
  };
  const Case cases[] = {
      {"xterm", {}, {"\x1B[?2004l", "\x1B[?1007l", "\x1B[?1036l"}, {" q"}},
      // No name stands for a shape the user set since the terminal began.
      {"VTE", {{"VTE_VERSION", "7000"}}, {"\x1B[?2004l", "\x1B[?1036l"}, {" q"}},
      {"st", {{"TERM", "st-256color"}}, {"\x1B[?2004l"}, {" q"}},
      {"screen", {{"TERM", "screen"}}, {"\x1B[?2004l"}, {"\x1B[?1007", "\x1B[?1036", " q"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string whileRunning;
    const std::string wayOut = RunDemo(DemoOptions(c.environment, false), whileRunning);
    EXPECT_NE(whileRunning.find("\x1B[?2004h"), std::string::npos) << "bracketed paste asked for";
    for (const std::string& sequence : c.givenBack)
      EXPECT_NE(wayOut.find(sequence), std::string::npos) << testing::PrintToString(sequence);
    for (const std::string& sequence : c.notSent)
      EXPECT_EQ(wayOut.find(sequence), std::string::npos) << testing::PrintToString(sequence);
    // Nor while it ran: the demo's cursor is shown, in the shape it asks for.
    for (const std::string shape : {"\x1B[1 q", "\x1B[3 q"})
      EXPECT_EQ(whileRunning.find(shape), std::string::npos) << testing::PrintToString(shape);
  }
}

// On a terminal that answers the device attributes but no mode query, a mode
// report that comes after that answer was typed or pasted: it does not stop
// the program from giving back the bracketed paste that it set.
TEST(TerminalModesEndToEnd, AModeReportAfterTheAttributesAnswerIsNotBelieved) {
  PtyTerminal terminal(DemoOptions({}, false));
  ASSERT_TRUE(terminal.WaitUntilIdle()) << terminal.ScreenText();
  ASSERT_NE(terminal.Output().find("\x1B[?2004h"), std::string::npos);
  terminal.Send("\x1B[?64;1;2c");
  ASSERT_TRUE(terminal.WaitUntilIdle());
  terminal.Send("\x1B[?2004;1$y");
  ASSERT_TRUE(terminal.WaitUntilIdle());
  terminal.Send(Keys::Esc);
  EXPECT_EQ(terminal.WaitForExit(), 0);
  EXPECT_NE(WayOut(terminal).find("\x1B[?2004l"), std::string::npos)
      << testing::PrintToString(WayOut(terminal));
}

// A program that fails at once leaves before the answers have come: it waits
// for them rather than leave them to the shell as typed text.
TEST(TerminalModesEndToEnd, AnswersToAProgramThatEndsAtOnceDoNotReachTheShell) {
  ProgramSandbox sandbox;
  sandbox.UseDocument("viewer/k73qv.txt");
  sandbox.Write("quorval.cfg", "COLOR 48,2.5%,30,48\r\n");
  PtyOptions options = sandbox.Options();
  options.argv = {"/bin/sh", "-c",
                  "./quorval 2>/dev/null; stty -icanon -echo min 0 time 3; cat -v; echo END"};
  PtyTerminal terminal(options);
  ASSERT_TRUE(terminal.WaitForText("END")) << terminal.ScreenText();
  EXPECT_EQ(terminal.ScreenText(), "END\n" + std::string(24, '\n'));
}

}  // namespace
