// The configuration's files as only a POSIX system has them: modes, root,
// FIFOs, the program's path from /proc.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "config/config.h"
#include "fake/fake_device.h"
#include "scratch_directory.h"

namespace {

// Runs check in a child process without the powers of root, which reads any
// file whatever its mode; the child's exit status is check's result.
bool AsOrdinaryUser(const std::function<bool()>& check) {
  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    _exit(check() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(ConfigPosixTest, UnreadableConfigurationStopsTheProgram) {
  FakeReset();
  ScratchDirectory directory;
  directory.Write("quorval.cfg", "COLOR 1,2,3,4\r\n");
  const std::string path = directory.Prefix() + "quorval.cfg";
  chmod(path.c_str(), 0);
  chmod(directory.Prefix().c_str(), 0755);
  EXPECT_TRUE(AsOrdinaryUser([&] {
    try {
      ReadConfigFile(path);
    } catch (const FakeProgramFailed& failure) {
      return failure.report == "cannot read " + path + ": Permission denied";
    }
    return false;
  }));
}

TEST(ProgramDirTest, ProgramPathNamesTheRunningFile) {
  std::string path;
  GetProgramPath(path);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path[0], '/');
  EXPECT_EQ(std::filesystem::path(path).filename(), "unit_tests");
  EXPECT_TRUE(FileExists(path));
}

TEST(FileExistsTest, OnlyARegularFileAfterLinksCounts) {
  ScratchDirectory directory;
  const std::string at = directory.Prefix();
  directory.Write("file", "x");
  std::filesystem::create_directory(at + "directory");
  std::filesystem::create_symlink(at + "file", at + "link");
  std::filesystem::create_symlink(at + "missing", at + "dangling");
  mkfifo((at + "fifo").c_str(), 0600);
  EXPECT_TRUE(FileExists(at + "file"));
  EXPECT_TRUE(FileExists(at + "link"));
  EXPECT_FALSE(FileExists(at + "directory"));
  EXPECT_FALSE(FileExists(at + "dangling"));
  EXPECT_FALSE(FileExists(at + "missing"));
  EXPECT_FALSE(FileExists(at + "fifo"));
  EXPECT_FALSE(FileExists("/dev/null"));
}

}  // namespace
