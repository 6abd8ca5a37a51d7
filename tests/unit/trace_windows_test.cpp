// The trace's files on Windows: named in any script, and only a file on a
// disk, never a device, a directory or (on Windows itself) a link.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "process_calls.h"
#include "scratch_directory.h"
#include "screen/trace.h"
#include "under_wine.h"

namespace {

namespace fs = std::filesystem;

// The path is UTF-8. Without u8path Windows would read it in the process's code page and miss a
// name in another script.
std::string FileText(const std::string& path) {
  std::ifstream file(fs::u8path(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(TraceWindows, TheFileNamedInTheEnvironmentIsAppendedToWhateverItsScript) {
  ScratchDirectory scratch;
  const std::string path = scratch.Prefix() + "\xD1\x82\xD1\x80\xD0\xB0\xD1\x81\xD1\x81\xD0\xB0.txt";  // трасса.txt
  scratch.Write("\xD1\x82\xD1\x80\xD0\xB0\xD1\x81\xD1\x81\xD0\xB0.txt", "an earlier run\n");
  SetVariable("QUORVAL_TRACE", path.c_str());
  StartTrace();
  // Cleared once StartTrace has run, so later tests don't inherit the trace file.
  SetVariable("QUORVAL_TRACE", nullptr);
  ASSERT_TRUE(Tracing());
  TraceLine("window 80 x 25");
  CloseDescriptor(TraceFile);
  TraceFile = -1;
  const std::string text = FileText(path);
  // A search from the end limited to position 0 tests for a prefix: the earlier line must still
  // come first.
  EXPECT_EQ(text.rfind("an earlier run\n", 0), 0u) << text;
  // The last 16 characters are the message with the blank before it and the line end, which leaves
  // out the varying milliseconds.
  EXPECT_EQ(text.substr(text.size() - 16), " window 80 x 25\n") << text;
}

TEST(TraceWindows, OnlyAFileOnADiskIsWritten) {
  ScratchDirectory scratch;
  struct Case {
    std::string path;
    const char* failure;
  };
  // A device and a directory get the same answer, while a path through a missing directory gets
  // the system's own message.
  const Case cases[] = {
      {"NUL", "not a regular file"},
      {scratch.Prefix(), "not a regular file"},
      {scratch.Prefix() + "missing\\trace.txt", "No such file or directory"},
  };
  for (const Case& c : cases) {
    std::string failure;
    EXPECT_EQ(OpenTraceFile(c.path, failure), -1) << c.path;
    EXPECT_EQ(failure, c.failure) << c.path;
  }
}

TEST(TraceWindows, ALinkIsNotFollowed) {
  if (UnderWine()) GTEST_SKIP() << "links behave as on Linux under wine";
  ScratchDirectory scratch;
  // The target exists, so the refusal can't come from a link that leads nowhere.
  scratch.Write("target.txt", "");
  std::error_code error;
  fs::create_symlink(fs::u8path(scratch.Prefix() + "target.txt"), fs::u8path(scratch.Prefix() + "link.txt"), error);
  // Windows may refuse the right to make links; the test is then skipped, as it has nothing to
  // check.
  if (error) GTEST_SKIP() << "making a link needs the right to: " << error.message();
  std::string failure;
  EXPECT_EQ(OpenTraceFile(scratch.Prefix() + "link.txt", failure), -1);
  EXPECT_EQ(failure, "a link, which the trace does not follow");
  // The target must still be empty, which shows that nothing was written through the link.
  EXPECT_EQ(FileText(scratch.Prefix() + "target.txt"), "");
}

}  // namespace
