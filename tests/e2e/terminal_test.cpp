// The terminal device end to end: the console demo in a pseudo-terminal, its
// screen read through libvterm.
#include <fcntl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <memory>
#include <string>

#include "tests/e2e/pty_terminal.h"

namespace {

// Runs the console demo binary for each test and checks it from outside, by the screen cells,
// cursor, terminal modes, raw output bytes and exit status. A test on the fixture calls Start,
// which launches the demo and waits for it to settle, then sends keys, signals or a new size and
// waits again before it looks, since output arrives asynchronously. Checks on what one action sent
// take an output mark first and search from there. The last test needs a program without a
// terminal, so it forks the demo itself with pipes in place of the pseudo-terminal.
constexpr int Black = 0, Red = 1, Blue = 4, Cyan = 6, LightCyan = 14, White = 15;

// Built by a loop because each frame character takes three bytes in UTF-8, and std::string's fill
// constructor repeats a single byte. The result is 41 columns wide but 123 bytes long, which
// matters wherever substr is applied to it.
const std::string BoxTop = "╔" + [] {
  std::string line;
  for (int i = 0; i < 39; ++i) line += "═";
  return line;
}() + "╗";

PtyOptions DemoOptions(int rows = 25, int columns = 80) {
  PtyOptions options;
  options.argv = {CONSOLE_DEMO_BINARY};
  options.rows = rows;
  options.columns = columns;
  return options;
}

// Each mask names flags that must all be clear: with ISIG off Ctrl+C comes in as a byte instead of
// raising a signal, and with ICRNL off Enter stays a CR. CS8 keeps the eighth bit that UTF-8
// needs, and VMIN of 1 makes a read wait for at least one byte.
bool RawModes(const termios& modes) {
  return (modes.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) == 0 &&
         (modes.c_iflag & (IXON | ICRNL | INLCR | IGNCR | ISTRIP)) == 0 &&
         (modes.c_oflag & OPOST) == 0 && (modes.c_cflag & CSIZE) == CS8 && modes.c_cc[VMIN] == 1;
}

// What a fresh pseudo-terminal has, and what a shell wants back.
bool CookedModes(const termios& modes) {
  // Compared with the whole mask, since a test for nonzero would pass with just one of the three
  // flags set.
  return (modes.c_lflag & (ICANON | ECHO | ISIG)) == (ICANON | ECHO | ISIG) &&
         (modes.c_iflag & ICRNL) != 0 && (modes.c_oflag & OPOST) != 0;
}

// The state letter follows the command name, which stands in parentheses and may itself hold
// spaces or parentheses, so the search is for the last one: in "7 (a) b) T 1" it finds the one
// before T. A process that is gone leaves the line empty and gives '?'.
char ProcessState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const size_t end = line.rfind(')');
  return end == std::string::npos || end + 2 >= line.size() ? '?' : line[end + 2];
}

// Start must come first in every test, as the helpers dereference the terminal it creates.
class TerminalEndToEnd : public ::testing::Test {
 protected:
  void Start(const PtyOptions& options = DemoOptions()) {
    // A second Start in the same test replaces the terminal, so a loop can give each round a fresh
    // program.
    terminal = std::make_unique<PtyTerminal>(options);
    ASSERT_TRUE(terminal->WaitUntilIdle()) << terminal->ScreenText();
  }

  // Keys typed ahead are dropped: each waits for the program to settle.
  void Press(const std::string& key) {
    terminal->Send(key);
    ASSERT_TRUE(terminal->WaitUntilIdle()) << terminal->ScreenText();
  }

  // The title, the numbered lines from firstLine on (the box, scrolled with
  // them, and the control text follow some of them), the box's top row.
  void ExpectDemoScreen(int firstLine) {
    EXPECT_EQ(terminal->Row(1), "  Console demo");
    for (int row = 2; row <= 24; ++row) {
      const std::string line = "Line " + std::to_string(firstLine + row - 2);
      const std::string shown = terminal->Row(row);
      EXPECT_EQ(shown.substr(0, line.size()), line) << row;
      EXPECT_TRUE(shown.size() == line.size() || shown[line.size()] == ' ') << row;
    }
    EXPECT_EQ(terminal->Row(6 - firstLine).substr(29), BoxTop);
  }

  // The program must have scrolled at least once before this is called, because the scroll region
  // check fails if no region was ever set.
  void ExpectRestored() {
    EXPECT_FALSE(terminal->OnAlternateScreen());
    EXPECT_TRUE(terminal->CursorVisible());
    EXPECT_TRUE(CookedModes(terminal->Modes()));
    // Auto-wrap back on: the last word on it is ?7h.
    const std::string& output = terminal->Output();
    EXPECT_GT(output.rfind("\x1B[?7h"), output.rfind("\x1B[?7l"));
    ExpectNoScrollRegionLeft();
  }

  // The text area's region, which the program keeps set between its
  // scrolls, is reset after it was last set.
  void ExpectNoScrollRegionLeft() {
    const std::string& output = terminal->Output();
    const size_t set = output.rfind("\x1B[2;24r");
    ASSERT_NE(set, std::string::npos) << "no scroll before the way out";
    EXPECT_NE(output.find("\x1B[r", set), std::string::npos);
  }

  std::unique_ptr<PtyTerminal> terminal;
};

TEST_F(TerminalEndToEnd, ABoxAndItsTextShowInTheirCharactersAndColours) {
  Start();
  EXPECT_TRUE(terminal->OnAlternateScreen());
  EXPECT_EQ(terminal->Row(1), "  Console demo");
  EXPECT_EQ(terminal->Row(2), "Line 1");
  EXPECT_EQ(terminal->Row(5), "Line 4" + std::string(23, ' ') + BoxTop);
  EXPECT_EQ(terminal->Row(7), "Line 6" + std::string(23, ' ') + "║  Кириллица" +
                                  std::string(28, ' ') + "║");
  // Takes the 39 bars out of BoxTop: 3 bytes skip the corner, and 39 * 3 = 117 bytes follow it.
  EXPECT_EQ(terminal->Row(10).substr(29), "╚" + BoxTop.substr(3, 39 * 3) + "╝");
  EXPECT_EQ(terminal->Row(25), "Esc Quit  Down Up Scroll   Command 0");

  const auto expectColours = [this](int row, int column, int foreground, int background) {
    const CellColours colours = terminal->ColoursAt(row, column);
    EXPECT_EQ(colours.foreground, foreground) << row << "," << column;
    EXPECT_EQ(colours.background, background) << row << "," << column;
    EXPECT_FALSE(colours.bold) << row << "," << column;
  };
  expectColours(1, 3, Black, Cyan);
  expectColours(2, 1, LightCyan, Blue);
  expectColours(5, 30, White, Red);
  expectColours(7, 33, White, Red);
  // The shadow: two columns right of the box and one row below it, black
  // over the text area's blue (its dark grey does not show on blanks).
  for (const auto& [row, column] : {std::pair{6, 71}, {10, 72}, {11, 32}, {11, 72}})
    EXPECT_EQ(terminal->ColoursAt(row, column).background, Black) << row << "," << column;
  // The box covers columns 30 to 70 of rows 5 to 10, which puts the shadow's far corner at row 11,
  // column 72. These three cells lie just outside the shadow and must keep the text area's blue.
  EXPECT_EQ(terminal->ColoursAt(11, 31).background, Blue);
  EXPECT_EQ(terminal->ColoursAt(5, 71).background, Blue);
  EXPECT_EQ(terminal->ColoursAt(6, 73).background, Blue);
  EXPECT_TRUE(terminal->CursorVisible());
  // The cursor stands on the first letter of the word in the box: the frame is in column 30, two
  // blanks follow, and the word begins in column 33.
  EXPECT_EQ(terminal->CursorRow(), 7);
  EXPECT_EQ(terminal->CursorColumn(), 33);
}

TEST_F(TerminalEndToEnd, OnTheLinuxConsoleBrightColoursAreBold) {
  PtyOptions options = DemoOptions();
  options.environment = {{"TERM", "linux"}};
  Start(options);
  const CellColours text = terminal->ColoursAt(2, 1);
  // LightCyan is 14, that is Cyan 6 plus 8; here the added brightness must come as the bold
  // attribute on colour 6.
  EXPECT_EQ(text.foreground, Cyan);
  EXPECT_EQ(text.background, Blue);
  EXPECT_TRUE(text.bold);
  EXPECT_EQ(terminal->Row(5), "Line 4" + std::string(23, ' ') + BoxTop);
}

TEST_F(TerminalEndToEnd, InALocaleThatCannotBeLoadedFramesAreDrawnInAscii) {
  PtyOptions options = DemoOptions();
  // Its set is no UTF-8, KOI8-R or CP866 that the name alone would give.
  options.environment = {{"LANG", "xx_XX.ISO-8859-1"}};
  Start(options);
  EXPECT_EQ(terminal->Row(5), "Line 4" + std::string(23, ' ') + "+" + std::string(39, '-') + "+");
  EXPECT_EQ(terminal->Row(6).substr(29, 1), "|");
}

TEST_F(TerminalEndToEnd, AOneRowScrollSendsARegionScrollAndTheNewRow) {
  Start();
  // Leaves the first full painting of the screen out of the size measured below.
  const size_t mark = terminal->OutputMark();
  Press(Keys::Down);
  ExpectDemoScreen(2);
  EXPECT_EQ(terminal->Row(24), "Line 24");
  EXPECT_EQ(terminal->Row(25), "Esc Quit  Down Up Scroll   Command 80");
  const std::string sent = terminal->Output().substr(mark);
  EXPECT_NE(sent.find("\x1B[2;24r"), std::string::npos);
  EXPECT_LT(sent.size(), 400u) << "the new row and the key bar, not 23 rows";

  Press(Keys::Up);
  ExpectDemoScreen(1);
  EXPECT_EQ(terminal->ColoursAt(6, 71).background, Black);
  // Row 2 is the row that scrolling back brought in, so its blue shows that it was painted in the
  // text area's colour.
  EXPECT_EQ(terminal->ColoursAt(2, 1).background, Blue);
}

TEST_F(TerminalEndToEnd, ATextFullOfControlBytesShowsOnlyAsGlyphs) {
  Start();
  // ESC ← BEL • CR ♪ LF ◙ BS ◘ NUL blank DEL ⌂, from column 10 of row 20 on.
  const std::string shown =
      "←]0;pwned•←]52;c;aGVsbG8=•←[2J←[31mred♪◙◘←c←[?1049l ⌂!";
  EXPECT_EQ(terminal->Row(20), "Line 19  " + shown);
  EXPECT_TRUE(terminal->OnAlternateScreen());
  EXPECT_EQ(terminal->Row(2), "Line 1") << "the screen was not cleared";
  // Column 46 is the "e" of "red", right after the document's colour sequence: had the terminal
  // obeyed that, the foreground would be Red.
  const CellColours red = terminal->ColoursAt(20, 46);
  EXPECT_EQ(red.foreground, LightCyan);
  EXPECT_EQ(red.background, Blue);
  EXPECT_EQ(terminal->CursorRow(), 7);
  EXPECT_EQ(terminal->CursorColumn(), 33);
}

TEST_F(TerminalEndToEnd, KeysFromTheTerminalArriveAsCommands) {
  Start();
  // Several encodings of a key must give one code, as both forms of F1 give 59. The last pair's
  // 117 is also what the keys after the loop must leave on the key bar.
  const std::pair<std::string, std::string> keys[] = {
      {Keys::F1, "59"},        {Keys::ShiftIns, "82"}, {Keys::CtrlHome, "119"},
      {"\x1B\xD1\x86", "63"},  // Alt+ц is Alt+W, which acts as F5
      {"w", "63"},             {Keys::Backspace, "8"}, {"\x19", "25"},
      {Keys::F10, "68"},       {"\x1B[[A", "59"},      {"\x1B[8^", "117"},
  };
  for (const auto& [bytes, code] : keys) {
    Press(bytes);
    EXPECT_EQ(terminal->Row(25), "Esc Quit  Down Up Scroll   Command " + code);
  }
  // Keys that are no commands leave the last one shown.
  Press("a");
  Press(Keys::Tab);
  EXPECT_EQ(terminal->Row(25), "Esc Quit  Down Up Scroll   Command 117");
}

TEST_F(TerminalEndToEnd, KeysOfOneWriteActInTurnAsWholeKeys) {
  Start();
  // One write, as a busy link delivers keys typed one after another: none
  // of them was typed ahead.
  Press(Keys::Down + Keys::Down + Keys::PgDn + Keys::F1);
  // The two Downs move the first line from 1 to 3, PgDn leaves it there, and F1, the last in the
  // write, sets the command shown.
  ExpectDemoScreen(3);
  EXPECT_EQ(terminal->Row(25), "Esc Quit  Down Up Scroll   Command 59");
  // Nothing of them is left to act on the next key.
  Press(Keys::F7);
  EXPECT_EQ(terminal->Row(25), "Esc Quit  Down Up Scroll   Command 65");
  ExpectDemoScreen(3);
}

TEST_F(TerminalEndToEnd, ASmallTerminalShowsANoticeAndTheProgramGoesOn) {
  Start();
  terminal->Resize(20, 60);
  ASSERT_TRUE(terminal->WaitForText("at least 80 x 25")) << terminal->ScreenText();
  ASSERT_TRUE(terminal->WaitUntilIdle());
  EXPECT_EQ(terminal->ScreenText().find("Line"), std::string::npos);
  // A key while the notice shows still acts.
  Press(Keys::Down);
  EXPECT_EQ(terminal->ScreenText().find("Line"), std::string::npos);

  terminal->Resize(25, 80);
  ASSERT_TRUE(terminal->WaitForText("Line 2")) << terminal->ScreenText();
  ASSERT_TRUE(terminal->WaitUntilIdle());
  ExpectDemoScreen(2);
  // The box moved up one row with the text, so its shadow now begins on row 5, where the
  // unscrolled screen is blue.
  EXPECT_EQ(terminal->ColoursAt(5, 71).background, Black);
  EXPECT_EQ(terminal->Row(25), "Esc Quit  Down Up Scroll   Command 80");
  EXPECT_EQ(terminal->CursorRow(), 7);
  EXPECT_EQ(terminal->CursorColumn(), 33);
}

TEST_F(TerminalEndToEnd, ALargerTerminalShowsTheScreenAtItsTopLeft) {
  Start();
  terminal->Resize(30, 100);
  ASSERT_TRUE(terminal->WaitUntilIdle());
  ASSERT_TRUE(terminal->WaitForText("Line 23")) << terminal->ScreenText();
  ExpectDemoScreen(1);
  EXPECT_EQ(terminal->Row(25), "Esc Quit  Down Up Scroll   Command 0");
  for (int row = 26; row <= 30; ++row) EXPECT_EQ(terminal->Row(row), "") << row;
  // Column 81 is the first one past the program's 80 and must not carry the text area's blue.
  EXPECT_EQ(terminal->ColoursAt(2, 81).background, -1);
}

TEST_F(TerminalEndToEnd, RawModeWhileRunningAndTheTerminalBackAfterTheExitScreen) {
  Start();
  EXPECT_TRUE(RawModes(terminal->Modes()));
  // The scroll sets the region whose reset ExpectRestored looks for.
  Press(Keys::Down);
  terminal->Send(Keys::Esc);
  ASSERT_EQ(terminal->WaitForExit(), 0) << terminal->ScreenText();
  ExpectRestored();
  EXPECT_EQ(terminal->Row(1), "Console demo ended");
  EXPECT_EQ(terminal->Row(2), "");
  EXPECT_EQ(terminal->CursorRow(), 2);
  EXPECT_EQ(terminal->CursorColumn(), 1);
}

TEST_F(TerminalEndToEnd, TerminatingSignalsRestoreTheTerminalAndEndWith128PlusTheSignal) {
  for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
    Start();
    Press(Keys::Down);
    terminal->Signal(signalNumber);
    ASSERT_EQ(terminal->WaitForExit(), 128 + signalNumber) << signalNumber;
    ExpectRestored();
    // The text searched for begins both the demo's title and its closing message, so neither may
    // be left on the screen.
    EXPECT_EQ(terminal->ScreenText().find("Console demo"), std::string::npos)
        << "no exit screen after signal " << signalNumber;
  }
}

TEST_F(TerminalEndToEnd, AStopGivesTheTerminalBackAndTheContinueTakesItAgain) {
  Start();
  Press(Keys::Down);
  const size_t beforeStop = terminal->OutputMark();
  terminal->Signal(SIGTSTP);
  // Waits at most 250 times 20 ms, about five seconds, for the stop to take effect.
  for (int tries = 0; tries < 250 && ProcessState(terminal->Pid()) != 'T'; ++tries) usleep(20000);
  ASSERT_EQ(ProcessState(terminal->Pid()), 'T');
  EXPECT_TRUE(CookedModes(terminal->Modes()));
  // Takes in everything written before the stop, so that the checks below see the complete output.
  while (terminal->ReadOutput(0)) {
  }
  EXPECT_NE(terminal->Output().find("\x1B[?2004l", beforeStop), std::string::npos)
      << "bracketed paste given back at the stop";
  ExpectNoScrollRegionLeft();

  // Without this mark, the bracketed paste request from the start would satisfy the check below.
  const size_t beforeContinue = terminal->OutputMark();
  terminal->Signal(SIGCONT);
  ASSERT_TRUE(terminal->WaitForText("Line 2")) << terminal->ScreenText();
  ASSERT_TRUE(terminal->WaitUntilIdle());
  EXPECT_NE(terminal->Output().find("\x1B[?2004h", beforeContinue), std::string::npos)
      << "bracketed paste asked for again";
  EXPECT_TRUE(terminal->OnAlternateScreen());
  EXPECT_TRUE(RawModes(terminal->Modes()));
  ExpectDemoScreen(2);
  // The region was reset for the stop: the next scroll sets it again.
  Press(Keys::Down);
  ExpectDemoScreen(3);
  Press(Keys::Up);
  ExpectDemoScreen(2);
}

TEST_F(TerminalEndToEnd, TheTerminalGoingAwayEndsTheProgram) {
  Start();
  terminal->Hangup();
  // The hang-up signal or the failed read, whichever the program meets first.
  const int status = terminal->WaitForExit();
  EXPECT_TRUE(status == 1 || status == 128 + SIGHUP) << status;
}

TEST(TerminalStart, WithoutATerminalTheProgramSaysSoAndEndsWithStatus1) {
  int output[2], errors[2];
  ASSERT_EQ(pipe(output), 0);
  ASSERT_EQ(pipe(errors), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int nothing = open("/dev/null", O_RDONLY);
    dup2(nothing, STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    dup2(errors[1], STDERR_FILENO);
    execl(CONSOLE_DEMO_BINARY, CONSOLE_DEMO_BINARY, static_cast<char*>(nullptr));
    // Reached only if the exec failed. _exit skips the exit handlers and buffered output copied
    // from the test process, and 127 cannot be mistaken for the expected status 1.
    _exit(127);
  }
  // The parent must give up its own write ends, or the reads below would never see end of file.
  close(output[1]);
  close(errors[1]);
  const auto readAll = [](int fd) {
    std::string text;
    char buffer[256];
    ssize_t count;
    while ((count = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(count));
    close(fd);
    return text;
  };
  const std::string written = readAll(output[0]);
  const std::string reported = readAll(errors[0]);
  int status = 0;
  // Waited for after both pipes have been read to their end, which comes at the latest when the
  // child exits.
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // The exit status has a meaning only if the child ended by itself and not by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(written, "") << "nothing sent to what is not a terminal";
  EXPECT_NE(reported.find("terminal"), std::string::npos) << reported;
}

}  // namespace
