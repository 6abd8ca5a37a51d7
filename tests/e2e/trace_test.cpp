// The input trace of a real run: what the terminal sent, what the program
// made of it, and a trace file it must refuse before it takes the terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/press.h"
#include "tests/e2e/program_sandbox.h"
#include "tests/e2e/pty_terminal.h"

namespace {

// Runs the real program in a pseudo-terminal with QUORVAL_TRACE naming a file, then checks that
// file or the refusal to use it. A trace passes through three steps: the text is split into lines,
// each line loses its millisecond stamp, and the remaining events are matched in order. The trace
// is read only after the program has exited.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines without their milliseconds, which must not go back in time.
std::vector<std::string> Events(const std::vector<std::string>& lines) {
  std::vector<std::string> events;
  long last = 0;
  for (const std::string& line : lines) {
    std::smatch parts;
    EXPECT_TRUE(std::regex_match(line, parts, std::regex("(\\d+) (.+)"))) << line;
    // A failed match leaves parts empty and is already reported; going on would make std::stol
    // throw.
    if (parts.empty()) continue;
    const long ms = std::stol(parts[1]);
    EXPECT_GE(ms, last) << line;
    last = ms;
    events.push_back(parts[2]);
  }
  return events;
}

// The events in this order, others between them allowed.
void ExpectInOrder(const std::vector<std::string>& events, const std::vector<std::string>& expected) {
  size_t at = 0;
  for (const std::string& wanted : expected) {
    while (at < events.size() && events[at] != wanted) ++at;
    ASSERT_LT(at, events.size()) << "no \"" << wanted << "\" where expected";
    // Stepping past the match means an event expected twice must occur twice: a, c, b satisfies a,
    // b but not b, c.
    ++at;
  }
}

TEST(TraceEndToEnd, ASessionTracesTheChoicesTheReadsAndWhatEachBecame) {
  ProgramSandbox sandbox;
  sandbox.UseDocument("viewer/k73qv.txt");
  // This line must survive as the first one, which shows that the program appends.
  sandbox.Write("trace", "an earlier run\n");
  PtyOptions options = sandbox.Options();
  options.environment.push_back({"QUORVAL_TRACE", sandbox.Path("trace")});
  PtyTerminal terminal(options);
  ASSERT_TRUE(terminal.WaitForText("Policy Viewer: CONTENTS"));
  Press(terminal, Keys::F1);
  Press(terminal, Keys::Esc);
  Press(terminal, "\x1B[99z");
  Press(terminal, "\xD1\x86");  // ц
  ASSERT_TRUE(terminal.WaitUntilIdle());
  // Six letters, twelve bytes in UTF-8, yet the trace must say 6 bytes: one per letter.
  terminal.Paste("строка");
  ASSERT_TRUE(terminal.WaitUntilIdle());
  terminal.Send(Keys::AltX);
  EXPECT_EQ(terminal.WaitForExit(), 0);

  const std::vector<std::string> lines = Lines(sandbox.Read("trace"));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "an earlier run");
  // The earlier line has no milliseconds and would fail the pattern, so it is left out.
  const std::vector<std::string> events = Events({lines.begin() + 1, lines.end()});
  ExpectInOrder(events, {"colours 256", "charset utf-8", "answer mode 2004 reset", "answer device attributes",
                         "read 1b 4f 50", "key F1", "read 1b", "key Esc", "read 1b 5b 39 39 7a",
                         "unknown 1b 5b 39 39 7a", "read d1 86", "key ц", "paste 6 bytes", "read 1b 78",
                         "key Alt+X"});
}

TEST(TraceEndToEnd, ATraceThatIsNoRegularFileEndsTheProgramBeforeItTakesTheTerminal) {
  ProgramSandbox sandbox;
  sandbox.UseDocument("viewer/k73qv.txt");
  sandbox.Write("target", "");
  // The link leads to a regular file, so only its being a link can have it refused.
  ASSERT_EQ(symlink(sandbox.Path("target").c_str(), sandbox.Path("link").c_str()), 0);
  for (const std::string& name : {std::string("link"), std::string("")}) {
    PtyOptions options = sandbox.Options();
    options.environment.push_back({"QUORVAL_TRACE", sandbox.Path(name)});
    options.errorFile = sandbox.Path("errors");
    PtyTerminal terminal(options);
    EXPECT_EQ(terminal.WaitForExit(), 2) << name;
    // Searching back from position 0 can match only at the start, so this tests a prefix and
    // leaves the reason after it open.
    EXPECT_EQ(sandbox.Read("errors").rfind("quorval: QUORVAL_TRACE: " + sandbox.Path(name) + ": ", 0), 0u)
        << sandbox.Read("errors");
    EXPECT_EQ(terminal.Output(), "") << name << ": the terminal was touched";
  }
  // Still empty: nothing was written through the link.
  EXPECT_EQ(sandbox.Read("target"), "");
}

}  // namespace
