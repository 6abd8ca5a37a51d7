// Keys that arrive together, in one write, as over ssh or a busy link: none
// of them was typed ahead, so every one acts, in turn.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/press.h"
#include "tests/e2e/program_sandbox.h"
#include "tests/e2e/pty_terminal.h"

namespace {

const std::string Document = "viewer/k73qv.txt";

TEST(KeyBurstEndToEnd, FiveDownsInOneWriteMoveFiveLines) {
  ProgramSandbox sandbox;
  sandbox.UseDocument(Document);
  PtyTerminal terminal(sandbox.Options());
  ASSERT_TRUE(terminal.WaitForText("Policy Viewer: CONTENTS")) << terminal.ScreenText();
  ASSERT_TRUE(terminal.WaitUntilIdle());
  const int firstEntryRow = terminal.CursorRow();
  std::string downs;
  for (int k = 0; k < 5; ++k) downs += Keys::Down;
  Press(terminal, downs);
  EXPECT_EQ(terminal.CursorRow(), firstEntryRow + 5) << terminal.ScreenText();
}

TEST(KeyBurstEndToEnd, AWordTypedInOneWriteArrivesWholeInThePrompt) {
  ProgramSandbox sandbox;
  sandbox.UseDocument(Document);
  PtyTerminal terminal(sandbox.Options());
  Press(terminal, Keys::F7);
  ASSERT_TRUE(terminal.WaitForText("Search for the string"));
  Press(terminal, "UTF-8");
  EXPECT_NE(terminal.Row(9).find("║ UTF-8 "), std::string::npos) << terminal.Row(9);
}

}  // namespace
