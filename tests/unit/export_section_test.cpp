#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "config/config.h"
#include "dialogs/dialogs.h"
#include "document/document.h"
#include "export/export.h"
#include "fake/fake_device.h"
#include "screen/screen.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

LineRecord Record(const std::string& text) {
  LineRecord record;
  record.fill(' ');
  for (std::size_t i = 0; i < text.size() && i < record.size(); ++i) record[i] = text[i];
  return record;
}

std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  return lines;
}

// section20-source.txt: document lines 1 to 6, the heading, then the 20
// lines of the section.
constexpr int HeadingLine = 7;

class ExportSectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeReset();
    std::string pattern = (fs::temp_directory_path() / "quorval-export-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory = pattern;
    ProgramDir = directory.string() + "/";
    exportFile = directory / "quorval.txt";

    const std::vector<std::string> source = SplitLines(ReadBytes(FIXTURE_DIR "/export/section20-source.txt"));
    ASSERT_EQ(source.size(), 27u);
    DocLines = LineList(1);
    for (const std::string& line : source) DocLines.push_back(Record(line));
    heading = RecordText(DocLines[HeadingLine]);
    SectionLines = LineList(DocLines.begin() + HeadingLine, DocLines.end());
    SectionLines[0] = Record("");
    expectedBlock = ReadBytes(FIXTURE_DIR "/export/section20-expected.txt");

    for (int i = 0; i < ScreenBytes; ++i) ScreenMemory[i] = static_cast<uint8_t>(i * 7);
    std::memcpy(screenBefore, ScreenMemory, ScreenBytes);
  }
  void TearDown() override {
    ProgramDir.clear();
    fs::remove_all(directory);
  }

  bool ScreenAsBefore() const { return std::memcmp(screenBefore, ScreenMemory, ScreenBytes) == 0; }

  fs::path directory;
  fs::path exportFile;
  std::string heading;
  std::string expectedBlock;
  uint8_t screenBefore[ScreenBytes];
};

TEST_F(ExportSectionTest, A20LineSectionAppendsTheBlockByteForByte) {
  ExportSection(heading, SectionLines);
  EXPECT_EQ(ReadBytes(exportFile), expectedBlock);
  EXPECT_EQ(SplitLines(ReadBytes(exportFile)).size(), 34u);
}

TEST_F(ExportSectionTest, PausesOneSecondAndRestoresTheScreen) {
  ExportSection(heading, SectionLines);
  EXPECT_EQ(FakePauses(), 1);
  EXPECT_EQ(FakeLastPauseMilliseconds(), 1000);
  EXPECT_EQ(FakeWaits(), 0);
  EXPECT_TRUE(ScreenAsBefore());
}

TEST_F(ExportSectionTest, AKeyDuringThePauseEndsItAndIsNotLeftForTheBrowser) {
  FakeQueuePauseKey(CharKey(KeyEsc));
  FakeQueueKey(CharKey(KeyEnter));
  ExportSection(heading, SectionLines);
  CommandCode code = 0;
  WaitCommand(code);
  EXPECT_EQ(code, KeyEnter);
  EXPECT_EQ(ReadBytes(exportFile), expectedBlock);
}

TEST_F(ExportSectionTest, ExportingTwiceAppendsTwoIdenticalBlocks) {
  ExportSection(heading, SectionLines);
  ExportSection(heading, SectionLines);
  EXPECT_EQ(ReadBytes(exportFile), expectedBlock + expectedBlock);
}

TEST_F(ExportSectionTest, AnExistingFileIsExtendedAtItsEnd) {
  std::ofstream(exportFile, std::ios::binary) << "earlier\r\n";
  ExportSection(heading, SectionLines);
  EXPECT_EQ(ReadBytes(exportFile), "earlier\r\n" + expectedBlock);
}

TEST_F(ExportSectionTest, EveryFailureShowsTheErrorBoxLeavesWhatWasThereAndRestoresTheScreen) {
  struct Failure {
    const char* name;
    std::function<void()> arrange;
    std::function<void()> expectLeft;
    std::function<void()> undo;
  };
  rlimit files{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
  const fs::path file = exportFile;
  int reader = -1;
  const std::vector<Failure> failures = {
      {"a directory where the file should be", [&] { fs::create_directory(file); },
       [&] { EXPECT_TRUE(fs::is_directory(file)); EXPECT_TRUE(fs::is_empty(file)); }, {}},
      {"a link to a full disk", [&] { fs::create_symlink("/dev/full", file); },
       [&] { EXPECT_TRUE(fs::is_symlink(file)); EXPECT_EQ(fs::read_symlink(file), "/dev/full"); }, {}},
      {"a link to a name that does not exist", [&] { fs::create_symlink(directory / "target", file); },
       [&] { EXPECT_TRUE(fs::is_symlink(file)); EXPECT_FALSE(fs::exists(directory / "target")); }, {}},
      {"a hard link to a file of the user's",
       [&] {
         std::ofstream(directory / "target", std::ios::binary) << "the user's own\r\n";
         fs::create_hard_link(directory / "target", file);
       },
       [&] {
         EXPECT_EQ(ReadBytes(directory / "target"), "the user's own\r\n");
         fs::remove(directory / "target");
       },
       {}},
      {"a FIFO that a reader holds open",
       [&] {
         mkfifo(file.c_str(), 0600);
         reader = open(file.c_str(), O_RDONLY | O_NONBLOCK);
       },
       [&] {
         char byte;
         EXPECT_EQ(read(reader, &byte, 1), 0) << "the FIFO was written to";
         close(reader);
       },
       {}},
      {"a program directory that does not exist", [&] { ProgramDir = (directory / "gone").string() + "/"; },
       [&] { EXPECT_FALSE(fs::exists(directory / "gone")); }, {}},
      {"a document of fewer than six lines", [&] { DocLines.resize(6); },
       [&] { EXPECT_FALSE(fs::exists(file)); }, {}},
      {"no file handle left",
       [&] {
         // The lowest free descriptor is the next one open gives: allow none from it on.
         const int lowest = open("/dev/null", O_RDONLY);
         close(lowest);
         rlimit none = files;
         none.rlim_cur = static_cast<rlim_t>(lowest);
         setrlimit(RLIMIT_NOFILE, &none);
       },
       [&] { EXPECT_FALSE(fs::exists(file)); }, [&] { setrlimit(RLIMIT_NOFILE, &files); }},
  };
  const LineList document = DocLines;
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.name);
    FakeReset();
    std::memcpy(ScreenMemory, screenBefore, ScreenBytes);
    fs::remove_all(file);
    ProgramDir = directory.string() + "/";
    DocLines = document;
    failure.arrange();

    std::string infoLine, errorLine, errorFile;
    FakeOnWait([&] {
      infoLine = TextAt(8, 33, 48);
      errorLine = TextAt(12, 29, 50);
      errorFile = TextAt(13, 36, 46);
    });
    FakeQueueKey(CharKey(KeyEnter));
    ExportSection(heading, SectionLines);
    if (failure.undo) failure.undo();

    EXPECT_EQ(FakeWaits(), 1);
    EXPECT_EQ(infoLine, "Writing the file");
    EXPECT_EQ(errorLine, "Can't writing the file");
    EXPECT_EQ(errorFile, "quorval.txt");
    EXPECT_EQ(FakePauses(), 0);
    EXPECT_TRUE(ScreenAsBefore());
    failure.expectLeft();
  }
  DocLines = document;
}

// The file may grow by only 100 bytes: the write that crosses the limit is
// cut short, the one after it fails, as on a disk that fills up.
TEST_F(ExportSectionTest, AWriteThatFailsPartWayKeepsTheBytesBeforeItAndShowsTheErrorBox) {
  constexpr rlim_t Room = 100;
  rlimit size{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &size), 0);
  rlimit limited = size;
  limited.rlim_cur = Room;
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  std::string errorLine;
  FakeOnWait([&] { errorLine = TextAt(12, 29, 50); });
  FakeQueueKey(CharKey(KeyEnter));
  ExportSection(heading, SectionLines);
  setrlimit(RLIMIT_FSIZE, &size);
  std::signal(SIGXFSZ, previous);

  EXPECT_EQ(errorLine, "Can't writing the file");
  EXPECT_EQ(FakePauses(), 0);
  EXPECT_TRUE(ScreenAsBefore());
  EXPECT_EQ(ReadBytes(exportFile), expectedBlock.substr(0, Room));
}

TEST_F(ExportSectionTest, AfterAFailedExportTheNextOneWritesNormally) {
  fs::create_directory(exportFile);
  FakeQueueKey(CharKey(KeyEsc));
  ExportSection(heading, SectionLines);
  fs::remove(exportFile);
  ExportSection(heading, SectionLines);
  EXPECT_EQ(ReadBytes(exportFile), expectedBlock);
  EXPECT_EQ(FakePauses(), 1);
}

}  // namespace
