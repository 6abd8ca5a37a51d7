// The trace's files as only a POSIX system has them: modes, links, FIFOs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "screen/trace.h"
#include "scratch_directory.h"

namespace {

// Gives an empty string for a missing file too, so an empty result alone doesn't prove that the
// file exists.
std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// OpenTraceFile returns a descriptor, which the caller must close, or -1 with the reason in
// failure.
TEST(Trace, ANewFileIsTheUsersAloneAndOnlyARegularFileIsWritten) {
  ScratchDirectory scratch;
  const std::string file = scratch.Prefix() + "trace";
  std::string failure;
  const int opened = OpenTraceFile(file, failure);
  ASSERT_GE(opened, 0) << failure;
  close(opened);
  struct stat status {};
  ASSERT_EQ(stat(file.c_str(), &status), 0);
  // The mask leaves the permission bits without the file type: the owner may read and write, and
  // nobody else has access.
  EXPECT_EQ(status.st_mode & 0777, 0600u);

  // The link points to the regular file just made, so its refusal is due to the link and not to
  // its target.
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
    // Emptied so that a case can't pass on the message of the one before.
    failure.clear();
    EXPECT_EQ(OpenTraceFile(c.path, failure), -1) << c.path;
    EXPECT_EQ(failure, c.failure) << c.path;
  }
  EXPECT_EQ(FileText(file), "") << "nothing through the link";
}

}  // namespace
