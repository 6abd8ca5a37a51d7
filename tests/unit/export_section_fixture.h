// The export tests' document, section and program directory, shared by the
// tests of every system and those of one system's own failures.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "config/config.h"
#include "dialogs/dialogs.h"
#include "document/document.h"
#include "export/export.h"
#include "fake/fake_device.h"
#include "scratch_directory.h"
#include "screen/screen.h"

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline LineRecord Record(const std::string& text) {
  LineRecord record;
  record.fill(' ');
  for (std::size_t i = 0; i < text.size() && i < record.size(); ++i) record[i] = text[i];
  return record;
}

inline std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  return lines;
}

// section20-source.txt: document lines 1 to 6, the heading, then the 20
// lines of the section.
constexpr int SourceHeadingLine = 7;

class ExportSectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeReset();
    directory = fs::u8path(scratch.Prefix());
    ProgramDir = scratch.Prefix();
    exportFile = directory / "quorval.txt";

    const std::vector<std::string> source = SplitLines(ReadBytes(FIXTURE_DIR "/export/section20-source.txt"));
    ASSERT_EQ(source.size(), 27u);
    DocLines = LineList(1);
    for (const std::string& line : source) DocLines.push_back(Record(line));
    heading = RecordText(DocLines[SourceHeadingLine]);
    SectionLines = LineList(DocLines.begin() + SourceHeadingLine, DocLines.end());
    SectionLines[0] = Record("");
    expectedBlock = ReadBytes(FIXTURE_DIR "/export/section20-expected.txt");

    for (int i = 0; i < ScreenBytes; ++i) ScreenMemory[i] = static_cast<uint8_t>(i * 7);
    std::memcpy(screenBefore, ScreenMemory, ScreenBytes);
  }
  void TearDown() override { ProgramDir.clear(); }

  bool ScreenAsBefore() const { return std::memcmp(screenBefore, ScreenMemory, ScreenBytes) == 0; }

  // Each failure: what makes the export fail, what it must leave as it
  // was, and what undoes the failure once the export has been tried.
  struct Failure {
    const char* name;
    std::function<void()> arrange;
    std::function<void()> expectLeft;
    std::function<void()> undo;
  };
  // Every failure shows the error box, leaves what was there and restores
  // the screen.
  void ExpectEachFails(const std::vector<Failure>& failures);

  ScratchDirectory scratch;
  fs::path directory;
  fs::path exportFile;
  std::string heading;
  std::string expectedBlock;
  uint8_t screenBefore[ScreenBytes];
};

inline void ExportSectionTest::ExpectEachFails(const std::vector<Failure>& failures) {
  const LineList document = DocLines;
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.name);
    FakeReset();
    std::memcpy(ScreenMemory, screenBefore, ScreenBytes);
    fs::remove_all(exportFile);
    ProgramDir = scratch.Prefix();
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
