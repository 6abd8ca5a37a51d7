// quorval FILE: a document named on the command line, relative to the
// current directory, in place of the program's own; the export and the
// configuration stay beside the program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/press.h"
#include "tests/e2e/program_sandbox.h"
#include "tests/e2e/pty_terminal.h"
#include "tests/e2e/utf8_document.h"

namespace {

class NamedFileEndToEnd : public ::testing::Test {
 protected:
  // The program run from the directory "work" of the sandbox, with arguments.
  void Start(const std::vector<std::string>& arguments) {
    PtyOptions options = sandbox.Options();
    options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
    options.directory = sandbox.Path("work");
    terminal = std::make_unique<PtyTerminal>(options);
  }
  void SetUp() override { std::filesystem::create_directory(sandbox.Path("work")); }

  ProgramSandbox sandbox;
  std::unique_ptr<PtyTerminal> terminal;
};

TEST_F(NamedFileEndToEnd, AFileInUtf8WithLineFeedsIsShownConvertedAndTheExportStaysBesideTheProgram) {
  sandbox.Write("work/policy.txt", Utf8Document());
  sandbox.Write("quorval.cfg", "OPEN ALL\r\n");
  Start({"policy.txt"});
  ASSERT_TRUE(terminal->WaitForText("Policy Viewer: CONTENTS")) << terminal->ScreenText();
  ASSERT_TRUE(terminal->WaitUntilIdle());
  EXPECT_EQ(terminal->Row(3), "Заголовок, строка 1");
  EXPECT_EQ(terminal->Row(12), "   1.1. Положение <<первое>>");
  EXPECT_EQ(terminal->Row(13), "   1.2. Положение второе");

  Press(*terminal, Keys::Enter);
  EXPECT_EQ(terminal->Row(1).rfind("1.1 ПОЛОЖЕНИЕ <<ПЕРВОЕ>>", 0), 0u) << terminal->Row(1);
  // The no-break space a blank, the dash two hyphens.
  EXPECT_EQ(terminal->Row(2), "ТЕКСТ ПЕРВОГО ПОЛОЖЕНИЯ -- СТРОКА 1.");
  terminal->Send(Keys::F5);
  ASSERT_TRUE(terminal->WaitForText("Writing the file"));
  terminal->Send(Keys::Esc);
  ASSERT_TRUE(terminal->WaitUntilIdle());
  EXPECT_TRUE(sandbox.Exists("quorval.txt"));
  EXPECT_FALSE(sandbox.Exists("work/quorval.txt"));
  // The title block of the export as the viewer read it: CP866, CR LF.
  EXPECT_EQ(sandbox.Read("quorval.txt").rfind("\r\n\x87\xA0\xA3\xAE\xAB\xAE\xA2\xAE\xAA, ", 0), 0u);
  // Nothing written beside the document.
  EXPECT_EQ(sandbox.Read("work/policy.txt"), Utf8Document());
  terminal->Send(Keys::Esc);
  ASSERT_TRUE(terminal->WaitUntilIdle());
  terminal->Send(Keys::Esc);
  EXPECT_EQ(terminal->WaitForExit(), 0);
}

TEST_F(NamedFileEndToEnd, ANameThatBeginsWithADashFollowsTwoDashes) {
  std::string document;
  for (int k = 1; k <= 35; ++k) document += "Title line " + std::to_string(k) + "\r\n";
  document += "3.0 RULES\r\ntext\r\n";
  sandbox.Write("work/-policy.txt", document);
  Start({"--", "-policy.txt"});
  ASSERT_TRUE(terminal->WaitForText("3.0. RULES")) << terminal->ScreenText();
  ASSERT_TRUE(terminal->WaitUntilIdle());
  terminal->Send(Keys::Esc);
  EXPECT_EQ(terminal->WaitForExit(), 0);
}

// The boxes name the file by its last component, cut to 60 characters; a
// FIFO is refused at once, without waiting for a writer.
TEST_F(NamedFileEndToEnd, AFileThatCannotBeReadIsNamedByItsLastComponentCutTo60) {
  const std::string longName = std::string(62, 'n') + ".txt";
  ASSERT_EQ(mkfifo(sandbox.Path("work/fifo.txt").c_str(), 0600), 0);
  struct Case {
    std::string argument;
    std::string shown;
  };
  for (const Case& c : {Case{"no/such/" + longName, longName.substr(0, 60)}, Case{"fifo.txt", "fifo.txt"},
                        Case{"политика.txt", "политика.txt"}}) {
    Start({c.argument});
    ASSERT_TRUE(terminal->WaitForText("Can't read the file")) << c.argument << "\n" << terminal->ScreenText();
    ASSERT_TRUE(terminal->WaitUntilIdle());
    // Line 2 of the error box; the loading box under it shows the name too.
    for (const int row : {13, 9}) {
      EXPECT_NE(terminal->Row(row).find(" " + c.shown), std::string::npos)
          << c.argument << "\n" << terminal->ScreenText();
    }
    EXPECT_EQ(terminal->ScreenText().find("no/such"), std::string::npos);
    EXPECT_EQ(terminal->ScreenText().find(std::string(61, 'n')), std::string::npos);
    terminal->Send(Keys::Enter);
    EXPECT_EQ(terminal->WaitForExit(), 0);
  }
}

}  // namespace
