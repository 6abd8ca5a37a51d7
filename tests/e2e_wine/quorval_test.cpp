// The Windows program end to end: quorval.exe of the Windows build under
// wine, in a pseudo-terminal read through libvterm, beside the Linux
// program given the same document and the same keys. Wine turns the
// console's cells into escape sequences and the terminal's keys into
// console key events, so what the two show can be compared cell by cell.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "tests/e2e/program_sandbox.h"
#include "tests/e2e/pty_terminal.h"
#include "tests/e2e/utf8_document.h"
#include "tests/emulator/emulated_screen.h"

namespace {

namespace fs = std::filesystem;

const std::string Document = "viewer/k73qv.txt";
const std::string ExpectedBlock = "search/export-4.1-expected.txt";
const std::string ExitScreen = "       Quorvalent K73 Viewer v.0.01 alpha\n"
                               "  Made by the quorval team for the K73 readers\n" +
                               std::string(23, '\n');

// The search-text memo lives in the wine prefix's own profile (wine sets
// LOCALAPPDATA itself): every test starts without one.
void ForgetTheMemo() {
  std::error_code ignored;
  for (const fs::directory_entry& user : fs::directory_iterator(fs::path(WINE_PREFIX) / "drive_c" / "users", ignored))
    fs::remove_all(user.path() / "AppData" / "Local" / "quorval", ignored);
}

// A program of its own directory: the Windows build's quorval.exe, run by
// wine, or the Linux build's quorval.
class Program {
 public:
  explicit Program(bool windows)
      : windows_(windows),
        sandbox_(windows ? std::make_unique<ProgramSandbox>(WINDOWS_QUORVAL, "quorval.exe")
                         : std::make_unique<ProgramSandbox>()) {}

  ProgramSandbox& Sandbox() { return *sandbox_; }

  // The command that runs the program with these arguments.
  std::vector<std::string> Command(const std::vector<std::string>& arguments) const {
    std::vector<std::string> argv;
    if (windows_) argv = {WINE_RUN, WINE_PREFIX};
    argv.push_back(sandbox_->Program());
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return argv;
  }

  PtyOptions Options(const std::vector<std::string>& arguments = {}) const {
    PtyOptions options = sandbox_->Options();
    options.argv = Command(arguments);
    options.underWine = windows_;
    return options;
  }

  // Started in the terminal and waiting for its first key.
  PtyTerminal& Start(const std::vector<std::string>& arguments = {}) {
    terminal_ = std::make_unique<PtyTerminal>(Options(arguments));
    EXPECT_TRUE(terminal_->WaitForText("Policy Viewer", 10000)) << terminal_->ScreenText();
    EXPECT_TRUE(terminal_->WaitUntilIdle()) << terminal_->ScreenText();
    return *terminal_;
  }

  // The program's standard output to a file of its directory, from the
  // shell, as a user redirects a report; its status.
  int RunToFile(const std::vector<std::string>& arguments, const std::string& file) {
    PtyOptions options = sandbox_->Options();
    options.argv = {"/bin/sh", "-c", "\"$@\" >" + file, "sh"};
    for (const std::string& argument : Command(arguments)) options.argv.push_back(argument);
    options.underWine = windows_;
    terminal_ = std::make_unique<PtyTerminal>(options);
    return terminal_->WaitForExit(15000);
  }

  PtyTerminal& Terminal() { return *terminal_; }

  ~Program() {
    if (terminal_ && terminal_->Running()) terminal_->Signal(SIGKILL);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

 private:
  bool windows_;
  std::unique_ptr<ProgramSandbox> sandbox_;
  std::unique_ptr<PtyTerminal> terminal_;
};

// All a user sees: every row, every cell's colours (of a blank only the
// background, as its foreground shows nowhere), the cursor where shown; the free
// memory figure of the title row (columns 62-74, ASCII there) left out,
// as it follows each system's own count.
std::string Picture(const PtyTerminal& terminal) {
  std::string picture;
  const bool freeMemoryShown = terminal.Row(1).find("M Free") != std::string::npos;
  for (int row = 1; row <= 25; ++row) {
    std::string text = terminal.Row(row);
    if (row == 1 && freeMemoryShown) {
      text.clear();
      for (int column = 1; column <= 80; ++column)
        text += column >= 62 && column <= 74 ? std::string("|") : Utf8(terminal.CharAt(1, column));
    }
    picture += text + "\n ";
    for (int column = 1; column <= 80; ++column) {
      const CellColours colours = terminal.ColoursAt(row, column);
      const char32_t character = terminal.CharAt(row, column);
      const bool blank = character == U' ' || character == 0;
      picture += (blank ? "" : std::to_string(colours.foreground)) + "/" + std::to_string(colours.background) + " ";
    }
    picture += "\n";
  }
  // A hidden cursor's place shows nowhere either.
  if (!terminal.CursorVisible()) return picture + "cursor hidden\n";
  return picture + "cursor " + std::to_string(terminal.CursorRow()) + "," + std::to_string(terminal.CursorColumn()) + "\n";
}

// Where two pictures differ: the first rows that do, as each shows them.
std::string Differences(const std::string& shown, const std::string& expected) {
  std::string report;
  std::size_t at = 0, other = 0;
  for (int rows = 0; rows < 6 && at < shown.size() && other < expected.size();) {
    const std::size_t end = shown.find('\n', at), otherEnd = expected.find('\n', other);
    const std::string line = shown.substr(at, end - at), otherLine = expected.substr(other, otherEnd - other);
    if (line != otherLine) {
      report += "windows: " + line + "\nlinux:   " + otherLine + "\n";
      ++rows;
    }
    if (end == std::string::npos || otherEnd == std::string::npos) break;
    at = end + 1;
    other = otherEnd + 1;
  }
  return report;
}

// Whether the two programs show the same, once both have settled. Under
// load wine may answer a key after a pause that looks idle: a difference
// is looked at again, for a bounded time, before it counts.
bool SamePicture(PtyTerminal& shown, PtyTerminal& expected, std::string& differences) {
  for (int look = 0; look < 10; ++look) {
    if (Picture(shown) == Picture(expected)) return true;
    shown.WaitUntilIdle();
    expected.WaitUntilIdle();
  }
  differences = Differences(Picture(shown), Picture(expected));
  return false;
}

#define EXPECT_SAME_PICTURE(shown, expected)                                  \
  do {                                                                        \
    std::string differences;                                                  \
    ASSERT_TRUE(SamePicture(shown, expected, differences)) << differences;   \
  } while (false)

// A key sent to programs that have settled, each waited for until it has
// settled again: keys typed ahead are dropped.
void Press(const std::vector<PtyTerminal*>& terminals, const std::string& key) {
  for (PtyTerminal* terminal : terminals) terminal->Send(key);
  for (PtyTerminal* terminal : terminals) ASSERT_TRUE(terminal->WaitUntilIdle()) << terminal->ScreenText();
}
void Press(PtyTerminal& terminal, const std::string& key) { Press(std::vector<PtyTerminal*>{&terminal}, key); }

// UTF-8 text, one character at a time: characters that come in together
// are a paste on the console.
void Type(const std::vector<PtyTerminal*>& terminals, const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = 1;
    while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) ++length;
    Press(terminals, text.substr(at, length));
    at += length;
  }
}
void Type(PtyTerminal& terminal, const std::string& text) { Type(std::vector<PtyTerminal*>{&terminal}, text); }

// The export's box stays for its pause, which looks idle from outside.
bool WaitUntilGone(PtyTerminal& terminal, const std::string& text) {
  for (int attempt = 0; attempt < 100 && terminal.ScreenText().find(text) != std::string::npos; ++attempt)
    terminal.WaitUntilIdle(50);
  return terminal.ScreenText().find(text) == std::string::npos && terminal.WaitUntilIdle();
}

void Export(PtyTerminal& terminal) {
  terminal.Send(Keys::F5);
  ASSERT_TRUE(terminal.WaitForText("Writing the file")) << terminal.ScreenText();
  ASSERT_TRUE(WaitUntilGone(terminal, "Writing the file")) << terminal.ScreenText();
}

void ExpectExitScreen(PtyTerminal& terminal) {
  EXPECT_EQ(terminal.ScreenText(), ExitScreen);
  EXPECT_EQ(terminal.CursorRow(), 3);
  EXPECT_EQ(terminal.CursorColumn(), 1);
  EXPECT_TRUE(terminal.CursorVisible());
}

// Leaves from the contents: Esc to the exit screen, status 0.
void Leave(PtyTerminal& terminal) {
  ASSERT_TRUE(terminal.WaitUntilIdle());
  terminal.Send(Keys::Esc);
  ASSERT_EQ(terminal.WaitForExit(10000), 0) << terminal.ScreenText();
  ExpectExitScreen(terminal);
}

std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

class WindowsProgram : public ::testing::Test {
 protected:
  void SetUp() override { ForgetTheMemo(); }

  Program windows{true};
  Program onLinux{false};
};

// The contents, a section, the help of both, a Russian search and the way
// out: the same screens, colours and cursor as the Linux program's after
// every key.
TEST_F(WindowsProgram, ShowsWhatTheLinuxProgramShowsKeyForKey) {
  windows.Sandbox().UseDocument(Document);
  onLinux.Sandbox().UseDocument(Document);
  PtyTerminal& shown = windows.Start();
  PtyTerminal& expected = onLinux.Start();
  EXPECT_SAME_PICTURE(shown, expected);
  EXPECT_EQ(shown.Row(12).rfind("1.0", 0), 0u) << shown.ScreenText();

  const std::vector<std::string> keys = {
      Keys::Down, Keys::PgDn, Keys::Up,  Keys::End,   Keys::Home, Keys::F1,   Keys::Esc, Keys::CtrlEnd,
      Keys::Up,   Keys::Enter, Keys::Down, Keys::PgDn, Keys::F1,  Keys::Esc,  Keys::Right, Keys::Esc,
      Keys::F7};
  const std::vector<PtyTerminal*> both = {&shown, &expected};
  for (const std::string& key : keys) {
    Press(both, key);
    SCOPED_TRACE("after " + key.substr(key[0] == '\x1b' ? 1 : 0));
    EXPECT_SAME_PICTURE(shown, expected);
  }
  // The prompt, then a search in Russian; the text was typed in UTF-8.
  Type(both, "сТРОКА 30");
  EXPECT_SAME_PICTURE(shown, expected);
  EXPECT_NE(shown.Row(9).find("сТРОКА 30"), std::string::npos) << shown.Row(9);
  Press(both, Keys::Enter);
  EXPECT_SAME_PICTURE(shown, expected);
  EXPECT_EQ(shown.Row(17), "3.0. УСТАВ");
  EXPECT_EQ(shown.CursorColumn(), 8);

  Leave(shown);
  Leave(expected);
}

TEST_F(WindowsProgram, TheExportIsTheLinuxProgramsByteForByte) {
  windows.Sandbox().UseDocument(Document);
  windows.Sandbox().Write("quorval.txt", "from an earlier run\r\n");
  PtyTerminal& terminal = windows.Start();
  // The last entry, up to 4.1, open it.
  Press(terminal, Keys::End);
  for (int up = 0; up < 5; ++up) Press(terminal, Keys::Up);
  Press(terminal, Keys::Enter);
  ASSERT_EQ(terminal.Row(1).rfind("4.1 НАРУШЕНИЕ ВИДА 1", 0), 0u) << terminal.Row(1);
  const std::string section = terminal.ScreenText();
  const std::string block = FileText(FixturePath(ExpectedBlock));
  Export(terminal);
  EXPECT_EQ(terminal.ScreenText(), section);
  Export(terminal);
  EXPECT_EQ(windows.Sandbox().Read("quorval.txt"), block + block);
  Press(terminal, Keys::Esc);
  Leave(terminal);
}

TEST_F(WindowsProgram, TheSearchTextOfOneRunIsOfferedInThePromptOfTheNext) {
  windows.Sandbox().UseDocument(Document);
  {
    PtyTerminal& first = windows.Start();
    Press(first, Keys::F7);
    Type(first, "Строка 30");
    first.Send(Keys::Esc);  // kept without a search
    ASSERT_TRUE(WaitUntilGone(first, "Search for the string")) << first.ScreenText();
    Leave(first);
  }
  PtyTerminal& second = windows.Start();
  Press(second, Keys::F7);
  EXPECT_NE(second.Row(9).find("║ Строка 30 "), std::string::npos) << second.Row(9);
  EXPECT_EQ(second.CursorColumn(), 9);
  Press(second, Keys::Enter);
  EXPECT_EQ(second.Row(17), "3.0. УСТАВ");
  EXPECT_EQ(second.CursorRow(), 17);
  Leave(second);
}

// The name comes from the wide command line whole, in any script.
TEST_F(WindowsProgram, AFileNamedInCyrillicIsShownConvertedAndAMissingOneNamedInTheBox) {
  fs::create_directory(windows.Sandbox().Path("work"));
  windows.Sandbox().Write("work/политика.txt", Utf8Document());
  windows.Sandbox().Write("quorval.cfg", "OPEN ALL\r\n");
  PtyOptions options = windows.Options({"политика.txt"});
  options.directory = windows.Sandbox().Path("work");
  {
    PtyTerminal terminal(options);
    ASSERT_TRUE(terminal.WaitForText("Policy Viewer: CONTENTS", 10000)) << terminal.ScreenText();
    ASSERT_TRUE(terminal.WaitUntilIdle());
    EXPECT_EQ(terminal.Row(3), "Заголовок, строка 1");
    EXPECT_EQ(terminal.Row(12), "   1.1. Положение <<первое>>");
    Press(terminal, Keys::Enter);
    EXPECT_EQ(terminal.Row(1).rfind("1.1 ПОЛОЖЕНИЕ <<ПЕРВОЕ>>", 0), 0u) << terminal.Row(1);
    EXPECT_EQ(terminal.Row(2), "ТЕКСТ ПЕРВОГО ПОЛОЖЕНИЯ -- СТРОКА 1.");
    Press(terminal, Keys::Esc);
    Leave(terminal);
  }
  // Either separator ends a directory's name; the box shows the last one's.
  options.argv = windows.Command({"нет\\такой/папки\\файл.txt"});
  PtyTerminal missing(options);
  ASSERT_TRUE(missing.WaitForText("Can't read the file", 10000)) << missing.ScreenText();
  ASSERT_TRUE(missing.WaitUntilIdle());
  EXPECT_NE(missing.Row(13).find(" файл.txt"), std::string::npos) << missing.ScreenText();
  EXPECT_EQ(missing.ScreenText().find("папки"), std::string::npos) << missing.ScreenText();
  missing.Send(Keys::Enter);
  EXPECT_EQ(missing.WaitForExit(10000), 0);
}

// Eight title lines, the 27 the viewer skips, then the body (CP866), with
// CR LF.
std::string DocumentOf(const std::vector<std::string>& body) {
  std::string bytes;
  for (int k = 1; k <= 35; ++k) bytes += "Title " + std::to_string(k) + "\r\n";
  for (const std::string& line : body) bytes += line + "\r\n";
  return bytes;
}

// The Windows name of a directory of this system, as wine gives it.
std::string WindowsName(const std::string& directory) {
  std::string name = "Z:" + directory;
  for (char& character : name)
    if (character == '/') character = '\\';
  return name;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

// The reports on a console are written as wide characters, and redirected
// as UTF-8: the Linux program's bytes, but for the names of its files.
TEST_F(WindowsProgram, CheckWritesTheLinuxProgramsReportToAConsoleAndToAFile) {
  // "1.1 Назначение", "1.2<TAB>Область" in CP866.
  const std::string document = DocumentOf({"1.0 GENERAL", "1.1 \x8D\xA0\xA7\xAD\xA0\xE7\xA5\xAD\xA8\xA5", "text",
                                           "1.2\t\x8E\xA1\xAB\xA0\xE1\xE2\xEC", "text"});
  for (Program* program : {&windows, &onLinux}) program->Sandbox().Write("policy.txt", document);
  const int status = windows.RunToFile({"--check", "policy.txt"}, "report.txt");
  ASSERT_EQ(onLinux.RunToFile({"--check", "policy.txt"}, "report.txt"), status);
  EXPECT_EQ(status, 0);
  const std::string expected = Replaced(onLinux.Sandbox().Read("report.txt"), onLinux.Sandbox().Directory() + "/",
                                        WindowsName(windows.Sandbox().Directory()) + "\\");
  EXPECT_EQ(windows.Sandbox().Read("report.txt"), expected);
  EXPECT_NE(expected.find("line 39: warning"), std::string::npos) << expected;

  PtyTerminal console(windows.Options({"--check", "policy.txt"}));
  ASSERT_EQ(console.WaitForExit(15000), 0) << console.ScreenText();
  EXPECT_EQ(console.Row(1), "file: policy.txt");
  EXPECT_NE(console.ScreenText().find("line 37: entry, opens:    1.1. Назначение"), std::string::npos)
      << console.ScreenText();
}

TEST_F(WindowsProgram, AReportThatCannotBeWrittenEndsWithAMessageAndStatus2) {
  windows.Sandbox().Write("policy.txt", DocumentOf({"3.0 RULES", "text"}));
  EXPECT_EQ(windows.RunToFile({"--check", "policy.txt"}, "/dev/full"), 2);
  EXPECT_EQ(windows.Terminal().Row(1), "quorval: cannot write the report: No space left on device")
      << windows.Terminal().ScreenText();
}

TEST_F(WindowsProgram, HelpAndVersionAreTheLinuxProgramsOnAConsoleAndInAFile) {
  for (const std::string option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    ASSERT_EQ(windows.RunToFile({option}, "out.txt"), 0);
    ASSERT_EQ(onLinux.RunToFile({option}, "out.txt"), 0);
    const std::string expected = onLinux.Sandbox().Read("out.txt");
    EXPECT_EQ(windows.Sandbox().Read("out.txt"), expected);
    PtyTerminal console(windows.Options({option}));
    ASSERT_EQ(console.WaitForExit(15000), 0);
    EXPECT_EQ(console.Row(1) + "\n", expected.substr(0, expected.find('\n') + 1));
  }
}

// --import writes a new file of a Cyrillic name, as the Linux program does,
// and never over one that is there.
TEST_F(WindowsProgram, ImportWritesWhatTheLinuxProgramWritesAndNothingOverAFile) {
  for (Program* program : {&windows, &onLinux}) program->Sandbox().Write("source.txt", Utf8Document());
  const std::string target = "политика.txt";
  const int status = windows.RunToFile({"--import", "source.txt", target}, "report.txt");
  ASSERT_EQ(onLinux.RunToFile({"--import", "source.txt", target}, "report.txt"), status);
  EXPECT_EQ(status, 0);
  const std::string written = onLinux.Sandbox().Read(target);
  EXPECT_EQ(windows.Sandbox().Read(target), written);
  EXPECT_NE(written.find("\r\n"), std::string::npos);

  EXPECT_EQ(windows.RunToFile({"--import", "source.txt", target}, "again.txt"), 2);
  EXPECT_NE(windows.Terminal().ScreenText().find("quorval: " + target), std::string::npos)
      << windows.Terminal().ScreenText();
  EXPECT_EQ(windows.Sandbox().Read(target), written);
}

// QUORVAL_TRACE: the console's records as it gave them, and the keys the
// device made of them, by the names the terminal's trace uses.
TEST_F(WindowsProgram, TheTraceTellsTheRecordsAndTheKeys) {
  windows.Sandbox().UseDocument(Document);
  PtyOptions options = windows.Options();
  options.environment.push_back({"QUORVAL_TRACE", "trace.txt"});
  PtyTerminal terminal(options);
  ASSERT_TRUE(terminal.WaitForText("Policy Viewer", 10000)) << terminal.ScreenText();
  ASSERT_TRUE(terminal.WaitUntilIdle());
  Press(terminal, Keys::F1);
  Press(terminal, Keys::Esc);
  Press(terminal, "\xD0\xB6");  // ж
  Leave(terminal);
  const std::string trace = windows.Sandbox().Read("trace.txt");
  for (const std::string line : {" window 80 x 25\n", " read key down vk 70 scan 3b char 0000 state 0000\n",
                                 " key F1\n", " key Esc\n", " read key down vk 00 scan 00 char 0436 state 0000\n",
                                 " key \xD0\xB6\n"})
    EXPECT_NE(trace.find(line), std::string::npos) << line << "in\n" << trace;
}

}  // namespace
