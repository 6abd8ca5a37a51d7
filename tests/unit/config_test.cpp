#include "config/config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "fake/fake_device.h"
#include "scratch_directory.h"

namespace {

class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeReset();
    ColourSet = DefaultColours;
  }
  void TearDown() override { ColourSet = DefaultColours; }

  // Reads a configuration file of these lines, each ended by CR LF.
  void ReadColours(const std::string& lines) {
    directory.Write("quorval.cfg", lines);
    ReadConfigFile(directory.Prefix() + "quorval.cfg");
  }

  ScratchDirectory directory;
};

// The four colours as one text, for comparisons that show what differs.
std::string Shown(const ColourSetRecord& c) {
  return std::to_string(c.statusAttr) + "," + std::to_string(c.textAttr) + "," +
         std::to_string(c.markAttr) + "," + std::to_string(c.keyBarAttr);
}

TEST_F(ConfigTest, ColourLinesSetAllFourColours) {
  struct Case {
    const char* file;
    ColourSetRecord colours;
  };
  const ColourSetRecord defaults = DefaultColours;
  const Case cases[] = {
      {"COLOR 112,7,15,78\r\n", {112, 7, 15, 78}},
      {"color 1,2,3,4\r\n", defaults},
      {" COLOR 1,2,3,4\r\n", defaults},
      {"COLOR1,2,3,4\r\n", defaults},
      {"; COLOR 1,2,3,4\r\n", defaults},
      {"COLORS 1,2,3,4\r\n", defaults},
      {"COLOR 1,2,3\r\n", defaults},
      {"COLOR ,,,\r\n", {0, 0, 0, 0}},
      {"COLOR 1 2 , 3 4 , 5 6 , 7 8\r\n", {12, 34, 56, 78}},
      {"COLOR 27.5,26.5,-0.5,1.5\r\n", {28, 26, 0, 2}},
      {"COLOR -1.5,-2.5,2.5000001,-32768.5\r\n", {-2, -2, 3, -32768}},
      {"COLOR 1,2,3,4,5\r\n", {1, 2, 3, 4}},
      {"COLOR 7x,abc,,9 cyan\r\n", {7, 0, 0, 9}},
      {"COLOR 1,2,3,4\r\nComment\r\nCOLOR 5,6,7,8\r\n", {5, 6, 7, 8}},
      {"COLOR 5,6,7,8\r\nCOLOR 1,2,3\r\n", {5, 6, 7, 8}},
      {"COLOR 300,-32768,32767,&H10\r\n", {300, -32768, 32767, 16}},
      {"COLOR 1,2,3,4", {1, 2, 3, 4}},
      {"COLOR 1,2,3,4\x1A"
       "COLOR 5,6,7,8\r\n",
       {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    ColourSet = DefaultColours;
    ReadColours(c.file);
    EXPECT_EQ(Shown(ColourSet), Shown(c.colours)) << c.file;
  }
}

// A comment line of exactly `bytes` bytes, its CR LF included.
std::string CommentLine(std::size_t bytes) { return "; " + std::string(bytes - 4, 'x') + "\r\n"; }

// Only the first 64 KiB count. A colour line the bound cuts is dropped whole:
// cut short, "COLOR 9,9,9,95" would give 9 where the file says 95.
TEST_F(ConfigTest, OnlyTheFirst64KiBAreReadAndALineTheBoundCutsIsDropped) {
  constexpr std::size_t Bound = 64 * 1024;
  const std::string earlier = "COLOR 1,2,3,4\r\n";
  const std::string line = "COLOR 9,9,9,95\r\n";
  const std::string beyond = CommentLine(100);
  struct Case {
    const char* name;
    std::string file;
    ColourSetRecord colours;
  };
  const Case cases[] = {
      {"line ends at the bound",
       earlier + CommentLine(Bound - earlier.size() - line.size()) + line + beyond, {9, 9, 9, 95}},
      {"bound between CR and LF",
       earlier + CommentLine(Bound - earlier.size() - line.size() + 1) + line + beyond, {9, 9, 9, 95}},
      {"bound before the last digit", earlier + CommentLine(Bound - earlier.size() - line.size() + 3) + line,
       {1, 2, 3, 4}},
      {"bound in a run of NUL bytes inside the line",
       earlier + "COLOR 9,9,9,9" + std::string(Bound, '\0') + "5\r\n", {1, 2, 3, 4}},
      {"line after the bound", earlier + CommentLine(Bound) + line, {1, 2, 3, 4}},
      {"Ctrl-Z before the bound ends the file", earlier + "COLOR 9,9,9,9\x1A" + CommentLine(Bound),
       {9, 9, 9, 9}},
  };
  for (const Case& c : cases) {
    ColourSet = DefaultColours;
    ReadColours(c.file);
    EXPECT_EQ(Shown(ColourSet), Shown(c.colours)) << c.name;
  }
}

TEST_F(ConfigTest, ColourOutsideSixteenBitsStopsTheProgram) {
  for (const char* file : {"COLOR 40000,1,1,1\r\n", "COLOR 1,-32769,1,1\r\n",
                           "COLOR 1,1,32767.5,1\r\n", "COLOR 1,1,1,1E300\r\n"}) {
    try {
      ReadColours(file);
      ADD_FAILURE() << file << " was accepted";
    } catch (const FakeProgramFailed& failure) {
      EXPECT_NE(failure.report.find(directory.Prefix() + "quorval.cfg"), std::string::npos)
          << failure.report;
      EXPECT_NE(failure.report.find("outside"), std::string::npos) << failure.report;
    }
  }
}

TEST_F(ConfigTest, BadNumberInAColourLineStopsTheProgram) {
  try {
    ReadColours("comment\r\nCOLOR 48,2.5%,30,48\r\n");
    ADD_FAILURE() << "accepted";
  } catch (const FakeProgramFailed& failure) {
    EXPECT_NE(failure.report.find("line 2 of " + directory.Prefix() + "quorval.cfg"),
              std::string::npos)
        << failure.report;
  }
  EXPECT_EQ(Shown(ColourSet), Shown(DefaultColours));
}

TEST_F(ConfigTest, MissingConfigurationKeepsTheDefaults) {
  ReadConfigFile(directory.Prefix() + "quorval.cfg");
  EXPECT_EQ(Shown(ColourSet), Shown(DefaultColours));
  std::filesystem::create_directory(directory.Prefix() + "quorval.cfg");
  ReadConfigFile(directory.Prefix() + "quorval.cfg");
  EXPECT_EQ(Shown(ColourSet), Shown(DefaultColours));
}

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

TEST_F(ConfigTest, UnreadableConfigurationStopsTheProgram) {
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

TEST(ProgramDirTest, ProgramDirIsTheDirectoryOfTheProgramPath) {
  struct Case {
    const char* path;
    const char* directory;
  };
  const Case cases[] = {
      {"/usr/local/lib/quorval/quorval", "/usr/local/lib/quorval/"},
      {"/quorval", "/"},
      {"quorval", ""},
      {"", ""},
      {"/home/ann/qde/quorval", "/home/ann/qde/"},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgramDirFor(c.path), c.directory) << c.path;
}

// The marker is a whole directory name, "QDE" or one ending in "-QDE"; the
// letters inside a longer name, or as the program's own name, are no marker.
TEST(ProgramDirTest, OnlyAWholeDirectoryNameIsTheDevelopmentMarker) {
  struct Case {
    const char* path;
    const char* directory;
  };
  const Case cases[] = {
      {"/home/ann/QDE/build/quorval", ""},
      {"/QDE/quorval", ""},
      {"/src/quorval/build-QDE/quorval", ""},
      {"/src/-QDE/quorval", ""},
      {"/home/ann/SQDEMO/quorval", "/home/ann/SQDEMO/"},
      {"/home/AQDEV/quorval", "/home/AQDEV/"},
      {"/home/ann/work.QDEx/quorval", "/home/ann/work.QDEx/"},
      {"/src/QDE-build/quorval", "/src/QDE-build/"},
      {"/src/build-QDEs/quorval", "/src/build-QDEs/"},
      {"/src/build_QDE/quorval", "/src/build_QDE/"},
      {"/home/ann/QDE", "/home/ann/"},
      {"/usr/bin/build-QDE", "/usr/bin/"},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgramDirFor(c.path), c.directory) << c.path;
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
