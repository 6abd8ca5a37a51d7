/*
 * Runs ExportSection on the section the fixture loads and compares the file, the screen and the
 * number of pauses and waits with what is expected. The tests of success read exportFile back and
 * hold it against expectedBlock. The failures go as a table to ExpectEachFails, which puts the
 * document, the program directory and the fake device back before each case.
 */
#include <gtest/gtest.h>

#include "export_section_fixture.h"

namespace {

TEST_F(ExportSectionTest, A20LineSectionAppendsTheBlockByteForByte) {
  ExportSection(heading, SectionLines);
  EXPECT_EQ(ReadBytes(exportFile), expectedBlock);
  // SplitLines counts only lines closed by CR LF, so a last line without its ending would make
  // this 33.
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
  // If the pause left Esc in the queue, this read would give KeyEsc and not the Enter scripted
  // behind it.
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
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // export opens the file.
  std::ofstream(exportFile, std::ios::binary) << "earlier\r\n";
  ExportSection(heading, SectionLines);
  EXPECT_EQ(ReadBytes(exportFile), "earlier\r\n" + expectedBlock);
}

TEST_F(ExportSectionTest, EveryFailureShowsTheErrorBoxLeavesWhatWasThereAndRestoresTheScreen) {
  const fs::path file = exportFile;
  ExpectEachFails({
      {"a directory where the file should be", [&] { fs::create_directory(file); },
       [&] { EXPECT_TRUE(fs::is_directory(file)); EXPECT_TRUE(fs::is_empty(file)); }, {}},
      {"a hard link to a file of the user's",
       [&] {
         std::ofstream(directory / "target", std::ios::binary) << "the user's own\r\n";
         fs::create_hard_link(directory / "target", file);
       },
       [&] {
         EXPECT_EQ(ReadBytes(directory / "target"), "the user's own\r\n");
         // ExpectEachFails clears only exportFile between cases, so the second name is removed
         // here.
         fs::remove(directory / "target");
       },
       {}},
      {"a program directory that does not exist", [&] { ProgramDir = scratch.Prefix() + "gone/"; },
       [&] { EXPECT_FALSE(fs::exists(directory / "gone")); }, {}},
      {"a document of fewer than six lines", [&] { DocLines.resize(6); },
       [&] { EXPECT_FALSE(fs::exists(file)); }, {}},
  });
}

TEST_F(ExportSectionTest, AfterAFailedExportTheNextOneWritesNormally) {
  fs::create_directory(exportFile);
  // Esc closes the error box of the first export. The second has no key scripted and gives the
  // single pause counted below.
  FakeQueueKey(CharKey(KeyEsc));
  ExportSection(heading, SectionLines);
  fs::remove(exportFile);
  ExportSection(heading, SectionLines);
  EXPECT_EQ(ReadBytes(exportFile), expectedBlock);
  EXPECT_EQ(FakePauses(), 1);
}

}  // namespace
