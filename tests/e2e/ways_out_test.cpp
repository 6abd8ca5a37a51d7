// The ways out of the viewer that its screens do not offer: a terminating
// signal and the terminal going away. Both give the terminal back and keep
// the search text for the next run, without an exit screen.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "tests/e2e/press.h"
#include "tests/e2e/program_sandbox.h"
#include "tests/e2e/pty_terminal.h"

namespace {

const std::string Document = "viewer/k73qv.txt";

// Types a search text and leaves the prompt with Esc, which keeps it.
void EnterSearchText(PtyTerminal& terminal, const std::string& text) {
  Press(terminal, Keys::F7);
  ASSERT_TRUE(terminal.WaitForText("Search for the string"));
  for (size_t at = 0; at < text.size();) {
    size_t length = 1;
    while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
      ++length;
    Press(terminal, text.substr(at, length));
    at += length;
  }
  terminal.Send(Keys::Esc);
  for (int tries = 0; tries < 100 && terminal.ScreenText().find("Search for the string") !=
                                         std::string::npos;
       ++tries)
    terminal.WaitUntilIdle(50);
  ASSERT_TRUE(terminal.WaitUntilIdle());
  ASSERT_EQ(terminal.ScreenText().find("Search for the string"), std::string::npos);
}

void ExpectOfferedInTheNextRun(const ProgramSandbox& sandbox, const std::string& text) {
  PtyTerminal next(sandbox.Options());
  Press(next, Keys::F7);
  ASSERT_TRUE(next.WaitForText("Search for the string"));
  EXPECT_NE(next.Row(9).find("║ " + text + " "), std::string::npos) << next.Row(9);
}

TEST(ViewerWaysOut, ATerminatingSignalGivesTheTerminalBackAndKeepsTheSearchText) {
  const std::pair<int, std::string> cases[] = {
      {SIGTERM, "Строка 30"}, {SIGHUP, "пункт 4"}, {SIGINT, "Ёлка"}};
  for (const auto& [signalNumber, text] : cases) {
    ProgramSandbox sandbox;
    sandbox.UseDocument(Document);
    {
      PtyTerminal terminal(sandbox.Options());
      EnterSearchText(terminal, text);
      terminal.Signal(signalNumber);
      ASSERT_EQ(terminal.WaitForExit(), 128 + signalNumber);
      EXPECT_FALSE(terminal.OnAlternateScreen());
      EXPECT_TRUE(terminal.CursorVisible());
      EXPECT_EQ(terminal.ScreenText().find("Quorvalent"), std::string::npos)
          << "no exit screen";
    }
    ExpectOfferedInTheNextRun(sandbox, text);
  }
}

TEST(ViewerWaysOut, TheTerminalGoingAwayEndsTheProgramAndKeepsTheSearchText) {
  ProgramSandbox sandbox;
  sandbox.UseDocument(Document);
  {
    PtyTerminal terminal(sandbox.Options());
    EnterSearchText(terminal, "Строка 30");
    terminal.Hangup();
    const int status = terminal.WaitForExit();
    // The hang-up signal or the failed read, whichever comes first.
    EXPECT_TRUE(status == 1 || status == 128 + SIGHUP) << status;
  }
  ExpectOfferedInTheNextRun(sandbox, "Строка 30");
}

}  // namespace
