// Pastes through a real terminal: libvterm brackets a paste only when the
// program asked for it, so these also show that the program did.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/press.h"
#include "tests/e2e/program_sandbox.h"
#include "tests/e2e/pty_terminal.h"

namespace {

const std::string Document = "viewer/k73qv.txt";

// Sends only once the program blocks for a key and waits for that again before returning, so a
// caller can read the screen at once. A failed ASSERT leaves only this helper; the calling test
// goes on with its next line.
void Paste(PtyTerminal& terminal, const std::string& text) {
  ASSERT_TRUE(terminal.WaitUntilIdle()) << terminal.ScreenText();
  terminal.Paste(text);
  ASSERT_TRUE(terminal.WaitUntilIdle()) << terminal.ScreenText();
}

TEST(PasteEndToEnd, ATwoLinePasteInThePromptIsTypedWholeItsLineEndAsBlanks) {
  ProgramSandbox sandbox;
  sandbox.UseDocument(Document);
  PtyTerminal terminal(sandbox.Options());
  Press(terminal, Keys::F7);
  ASSERT_TRUE(terminal.WaitForText("Search for the string"));
  Paste(terminal, "строка 30\r\nвторая");
  EXPECT_NE(terminal.Row(9).find("║ строка 30  вторая "), std::string::npos) << terminal.Row(9);
  // The text starts at column 9. The paste adds 9 characters for the first line, 2 blanks for CR
  // and LF and 6 for the second line, 17 in all, so the cursor stands at column 26.
  EXPECT_EQ(terminal.CursorColumn(), 9 + 17) << "the cursor after the pasted text";
  EXPECT_NE(terminal.ScreenText().find("Search for the string"), std::string::npos)
      << "the line end ended the prompt";

  // Keys act again after the paste.
  Press(terminal, Keys::Backspace);
  EXPECT_NE(terminal.Row(9).find("║ строка 30  втора "), std::string::npos) << terminal.Row(9);
}

TEST(PasteEndToEnd, APasteHoldingEscAndWInASectionNeitherLeavesNorExports) {
  ProgramSandbox sandbox;
  sandbox.UseDocument(Document);
  PtyTerminal terminal(sandbox.Options());
  Press(terminal, Keys::End);
  for (int up = 0; up < 5; ++up) Press(terminal, Keys::Up);
  Press(terminal, Keys::Enter);
  ASSERT_EQ(terminal.Row(1).rfind("4.1 НАРУШЕНИЕ ВИДА 1", 0), 0u) << terminal.Row(1);
  const std::string section = terminal.ScreenText();

  Paste(terminal, "\x1BW w\x1B" "x\r");
  EXPECT_EQ(terminal.ScreenText(), section);
  EXPECT_FALSE(sandbox.Exists("quorval.txt"));
  EXPECT_TRUE(terminal.Running());

  // Typed outside a paste, Esc does leave the section, so the unchanged screen above did not come
  // from a program deaf to keys.
  terminal.Send(Keys::Esc);
  EXPECT_TRUE(terminal.WaitForText("Policy Viewer: CONTENTS")) << terminal.ScreenText();
}

const std::string PasteStart = "\x1B[200~", PasteEnd = "\x1B[201~";

// Opens section 4.1, whose F5 exports, and its search prompt.
void OpenPromptInSection(PtyTerminal& terminal) {
  Press(terminal, Keys::End);
  for (int up = 0; up < 5; ++up) Press(terminal, Keys::Up);
  Press(terminal, Keys::Enter);
  ASSERT_EQ(terminal.Row(1).rfind("4.1 НАРУШЕНИЕ ВИДА 1", 0), 0u) << terminal.Row(1);
  Press(terminal, Keys::F7);
  ASSERT_TRUE(terminal.WaitForText("Search for the string"));
}

TEST(PasteEndToEnd, AKeyRightAfterAPasteInTheSameWriteComesAfterIt) {
  ProgramSandbox sandbox;
  sandbox.UseDocument(Document);
  PtyTerminal terminal(sandbox.Options());
  Press(terminal, Keys::F7);
  ASSERT_TRUE(terminal.WaitForText("Search for the string"));
  Press(terminal, PasteStart + "abc" + PasteEnd + "x");
  EXPECT_NE(terminal.Row(9).find("║ abcx "), std::string::npos) << terminal.Row(9);
}

// 60 KB at about 35 KB/s, as over a slow link: 1 KiB every 30 ms, the keys
// in its tail arriving long after the paste began. None of it is a key: the
// prompt stays with as much of the paste as it has room for.
TEST(PasteEndToEnd, ASlowPasteIsNeverKeysHoweverLongItTakes) {
  ProgramSandbox sandbox;
  sandbox.UseDocument(Document);
  PtyTerminal terminal(sandbox.Options());
  OpenPromptInSection(terminal);
  std::string digits;
  for (int k = 0; k < 103; ++k) digits += "0123456789";
  // F10 ends the prompt, F5 exports, F10 twice more would leave.
  const std::string tail[] = {Keys::F10, Keys::F5, Keys::F10, Keys::F10};
  terminal.Send(PasteStart);
  for (int piece = 0; piece < 60; ++piece) {
    std::string bytes = digits.substr(0, 1024);
    if (piece >= 50 && piece % 2 == 0) bytes = tail[(piece - 50) / 2 % 4] + bytes.substr(5);
    terminal.Send(bytes);
    terminal.ReadOutput(30);
  }
  terminal.Send(PasteEnd);
  ASSERT_TRUE(terminal.WaitUntilIdle()) << terminal.ScreenText();
  EXPECT_TRUE(terminal.Running());
  EXPECT_NE(terminal.ScreenText().find("Search for the string"), std::string::npos)
      << terminal.ScreenText();
  EXPECT_NE(terminal.Row(9).find("║ " + digits.substr(0, 64) + " "), std::string::npos)
      << terminal.Row(9);
  EXPECT_FALSE(sandbox.Exists("quorval.txt"));

  Press(terminal, Keys::Esc);
  EXPECT_EQ(terminal.ScreenText().find("Search for the string"), std::string::npos);
  EXPECT_FALSE(sandbox.Exists("quorval.txt"));
  EXPECT_TRUE(terminal.Running());
}

}  // namespace
