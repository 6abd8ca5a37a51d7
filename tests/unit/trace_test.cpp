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

PcKey Ext(uint8_t scanCode) { return PcKey{0, scanCode}; }
PcKey Char(uint8_t character) { return PcKey{character, 0}; }

TEST(Trace, KeysAreNamedAsAUserKnowsThem) {
  struct Case {
    PcKey key;
    uint8_t shiftState;
    const char* name;
  };
  const Case cases[] = {
      {Ext(59), 0, "F1"},          {Ext(68), 0, "F10"},          {Ext(84), 0x02, "Shift+F1"},
      {Ext(98), 0, "Ctrl+F5"},     {Ext(113), 0, "Alt+F10"},     {Ext(134), 0, "F12"},
      {Ext(72), 0, "Up"},          {Ext(80), 0x02, "Shift+Down"}, {Ext(119), 0, "Ctrl+Home"},
      {Ext(117), 0, "Ctrl+End"},   {Ext(152), 0, "Alt+Up"},      {Ext(82), 0x01, "Shift+Ins"},
      {Ext(15), 0x02, "Shift+Tab"}, {Ext(165), 0, "Alt+Tab"},    {Ext(166), 0, "Alt+keypad Enter"},
      {Ext(45), 0, "Alt+X"},       {Ext(27), 0, "Alt+]"},        {Ext(120), 0, "Alt+1"},
      {Ext(14), 0, "Alt+Backspace"}, {Ext(3), 0, "Ctrl+@"},      {Ext(200), 0, "scan code 200"},
      {Char(13), 0, "Enter"},      {Char(27), 0, "Esc"},         {Char(8), 0, "Backspace"},
      {Char(9), 0, "Tab"},         {Char(32), 0, "Space"},       {Char(25), 0, "Ctrl+Y"},
      {Char(10), 0, "Ctrl+Enter"}, {Char('w'), 0, "w"},          {Char('W'), 0x02, "Shift+W"},
      {Char(0xE6), 0, "ц"},        {Char(0xF0), 0, "Ё"},         {Char(0xFF), 0, "no-break space"},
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
  TraceKey(Ext(59), 0);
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
