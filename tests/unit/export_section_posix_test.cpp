// The export's failures that only a POSIX system can arrange: symbolic links,
// a FIFO, the limits on descriptors and on a file's size.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "export_section_fixture.h"

namespace {

TEST_F(ExportSectionTest, EveryPosixFailureShowsTheErrorBoxLeavesWhatWasThereAndRestoresTheScreen) {
  rlimit files{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
  const fs::path file = exportFile;
  int reader = -1;
  ExpectEachFails({
      {"a link to a full disk", [&] { fs::create_symlink("/dev/full", file); },
       [&] { EXPECT_TRUE(fs::is_symlink(file)); EXPECT_EQ(fs::read_symlink(file), "/dev/full"); }, {}},
      {"a link to a name that does not exist", [&] { fs::create_symlink(directory / "target", file); },
       [&] { EXPECT_TRUE(fs::is_symlink(file)); EXPECT_FALSE(fs::exists(directory / "target")); }, {}},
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
  });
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

}  // namespace
