// The input trace: its lines, the names it gives keys, and the files it
// refuses to write to.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "screen/pc_keyboard.h"
#include "screen/trace.h"
#include "scratch_directory.h"

namespace {


TEST(Trace, KeysAreNamedAsAUserKnowsThem) {
  struct Case {
    PcKey key;
    uint8_t shiftState;
    const char* name;
  };
  const Case cases[] = {
      {ExtKey(KeyF1), 0, "F1"},
      {ExtKey(KeyF10), 0, "F10"},
      {ExtKey(KeyShiftF1), LeftShiftHeld, "Shift+F1"},
      {ExtKey(KeyCtrlF5), 0, "Ctrl+F5"},
      {ExtKey(KeyAltF10), 0, "Alt+F10"},
      {ExtKey(KeyF12), 0, "F12"},
      {ExtKey(KeyUp), 0, "Up"},
      {ExtKey(KeyDown), LeftShiftHeld, "Shift+Down"},
      {ExtKey(KeyCtrlHome), 0, "Ctrl+Home"},
      {ExtKey(KeyCtrlEnd), 0, "Ctrl+End"},
      {ExtKey(KeyAltUp), 0, "Alt+Up"},
      {ExtKey(KeyIns), RightShiftHeld, "Shift+Ins"},
      {ExtKey(KeyShiftTab), LeftShiftHeld, "Shift+Tab"},
      {ExtKey(KeyAltTab), 0, "Alt+Tab"},
      {ExtKey(KeyAltKeypadEnter), 0, "Alt+keypad Enter"},
      {ExtKey(KeyAltX), 0, "Alt+X"},
      {ExtKey(KeyAltRightBracket), 0, "Alt+]"},
      {ExtKey(KeyAlt1), 0, "Alt+1"},
      {ExtKey(KeyAltBackspace), 0, "Alt+Backspace"},
      {ExtKey(KeyCtrlAt), 0, "Ctrl+@"},
      {ExtKey(200), 0, "scan code 200"},
      {CharKey(KeyEnter), 0, "Enter"},
      {CharKey(KeyEsc), 0, "Esc"},
      {CharKey(KeyBackspace), 0, "Backspace"},
      {CharKey(KeyTab), 0, "Tab"},
      {CharKey(KeySpace), 0, "Space"},
      {CharKey(KeyCtrlY), 0, "Ctrl+Y"},
      {CharKey(KeyCtrlEnter), 0, "Ctrl+Enter"},
      {CharKey('w'), 0, "w"},
      {CharKey('W'), LeftShiftHeld, "Shift+W"},
      {CharKey(0xE6), 0, "ц"},
      {CharKey(0xF0), 0, "Ё"},
      {CharKey(0xFF), 0, "no-break space"},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyName(c.key, c.shiftState), c.name) << c.name;
}

std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(Trace, EachLineIsTheMillisecondsAndWhatCame) {
  ScratchDirectory scratch;
  const std::string path = scratch.Prefix() + "trace";
  scratch.Write("trace", "an earlier run\n");
  setenv("QUORVAL_TRACE", path.c_str(), 1);
  StartTrace();
  unsetenv("QUORVAL_TRACE");
  ASSERT_TRUE(Tracing());
  const uint8_t read[] = {0x1B, 0x4F, 0x50};
  TraceBytes("read", read, sizeof read);
  TraceKey(ExtKey(KeyF1), 0);
  TraceLine("paste 12 bytes");
  close(TraceFile);
  TraceFile = -1;
  EXPECT_TRUE(std::regex_match(FileText(path), std::regex("an earlier run\n"
                                                          "\\d+ read 1b 4f 50\n"
                                                          "\\d+ key F1\n"
                                                          "\\d+ paste 12 bytes\n")))
      << FileText(path);
}

TEST(Trace, ANewFileIsTheUsersAloneAndOnlyARegularFileIsWritten) {
  ScratchDirectory scratch;
  const std::string file = scratch.Prefix() + "trace";
  std::string failure;
  const int opened = OpenTraceFile(file.c_str(), failure);
  ASSERT_GE(opened, 0) << failure;
  close(opened);
  struct stat status {};
  ASSERT_EQ(stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);

  const std::string link = scratch.Prefix() + "link", fifo = scratch.Prefix() + "fifo";
  ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    const char* failure;
  };
  const Case cases[] = {
      {link, "a symbolic link, which the trace does not follow"},
      {fifo, "No such device or address"},  // no reader: refused, not waited on
      {scratch.Prefix(), "Is a directory"},
      {"/dev/null", "not a regular file"},
      {scratch.Prefix() + "missing/trace", "No such file or directory"},
  };
  for (const Case& c : cases) {
    failure.clear();
    EXPECT_EQ(OpenTraceFile(c.path.c_str(), failure), -1) << c.path;
    EXPECT_EQ(failure, c.failure) << c.path;
  }
  EXPECT_EQ(FileText(file), "") << "nothing through the link";
}

}  // namespace
