#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "config/config.h"
#include "document/document.h"
#include "screen/screen.h"

// The sample document that ships with the program, read by the real loader:
// it must load and hold what the viewer relies on.
namespace {

const std::string FileName = "k73qv.txt";

std::string Row(std::size_t row) { return TrimTrailingBlanks(RecordText(TocLines[row])); }

std::string Heading(std::size_t row) {
  return TrimBlanks(RecordText(DocLines[static_cast<std::size_t>(TocLineNo[row])]));
}

// The contents row of the section numbered number (for example "2.12"),
// or 0 when the document has no such heading.
std::size_t EntryOf(const std::string& number) {
  for (std::size_t row = FirstContentsEntry; row < TocLineNo.size(); ++row)
    if (Heading(row).rfind(number + " ", 0) == 0) return row;
  return 0;
}

bool IsTopLevel(std::size_t row) { return Row(row).rfind("   ", 0) != 0; }

// A section number such as "7.3" or "2.12", then a blank.
bool StartsWithSectionNumber(const std::string& heading) {
  if (heading.size() < 4 || !std::isdigit(static_cast<unsigned char>(heading[0])) || heading[1] != '.') return false;
  std::size_t end = 2;
  while (end < heading.size() && std::isdigit(static_cast<unsigned char>(heading[end]))) ++end;
  return end > 2 && end < heading.size() && heading[end] == ' ';
}

// The contents row whose section holds document line lineNo, 0 when none.
std::size_t EntryHolding(int16_t lineNo) {
  std::size_t holder = 0;
  for (std::size_t row = FirstContentsEntry; row < TocLineNo.size() && TocLineNo[row] < lineNo; ++row) holder = row;
  return holder;
}

class SampleDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgramDir = std::string(DATA_DIR) + "/";
    ASSERT_TRUE(ReadDocument(ProgramDir + FileName, DocLines));
  }
  void TearDown() override { ProgramDir.clear(); }
};

TEST_F(SampleDocumentTest, HoldsNumberedSectionsAndNoTextThatPassesForAHeading) {
  EXPECT_LT(std::filesystem::file_size(std::string(DATA_DIR) + "/" + FileName), 131072u);
  EXPECT_GE(DocLines.size() - 1, 1700u);

  for (std::size_t row = FirstContentsEntry; row < TocLineNo.size(); ++row)
    EXPECT_TRUE(StartsWithSectionNumber(Heading(row))) << "document line " << TocLineNo[row] << ": " << Heading(row);
  for (int section = 1; section <= 8; ++section) {
    const std::string number = std::to_string(section) + ".0";
    const std::size_t row = EntryOf(number);
    ASSERT_NE(row, 0u) << number;
    EXPECT_TRUE(IsTopLevel(row)) << number;
    // 3.0 and 5.0 are the top-level sections the contents can open.
    if (section == 3 || section == 5) {
      EXPECT_TRUE(row + 1 < TocLines.size() && IsTopLevel(row + 1)) << number;
    }
  }
  const std::size_t twoDigits = EntryOf("2.12");
  ASSERT_NE(twoDigits, 0u);
  EXPECT_FALSE(IsTopLevel(twoDigits));

  bool latinYShownAsCyrillic = false;
  for (std::size_t row = FirstContentsEntry; row < TocLineNo.size(); ++row)
    if (IsTopLevel(row) && Heading(row).find('Y') != std::string::npos && Row(row).find('Y') == std::string::npos)
      latinYShownAsCyrillic = true;
  EXPECT_TRUE(latinYShownAsCyrillic);

  // Marks come in pairs within a line, or the colour would run on to its end.
  int markedLines = 0;
  for (std::size_t lineNo = 1; lineNo < DocLines.size(); ++lineNo) {
    const auto marks = std::count(DocLines[lineNo].begin(), DocLines[lineNo].end(), '\xFF');
    if (marks > 0) ++markedLines;
    EXPECT_EQ(marks % 2, 0) << "document line " << lineNo;
  }
  EXPECT_GT(markedLines, 0);
}

TEST_F(SampleDocumentTest, SectionsHoldLines819And1638AndOneEmptySection) {
  for (const int16_t lineNo : {int16_t{819}, int16_t{1638}}) {
    const std::size_t row = EntryHolding(lineNo);
    ASSERT_NE(row, 0u) << lineNo;
    ASSERT_NE(TocLineNo[row], lineNo) << lineNo << " is a heading";
    ASSERT_NE(TrimBlanks(RecordText(DocLines[static_cast<std::size_t>(lineNo)])), "") << lineNo << " is blank";
    BuildSection(static_cast<int16_t>(row), SectionLines);
    const std::size_t record = static_cast<std::size_t>(lineNo - TocLineNo[row]);
    ASSERT_LT(record, SectionLines.size()) << lineNo;
    EXPECT_EQ(RecordText(SectionLines[record]), RecordText(DocLines[static_cast<std::size_t>(lineNo)])) << lineNo;
  }

  std::size_t empty = 0;
  for (std::size_t row = FirstContentsEntry; row + 1 < TocLineNo.size() && empty == 0; ++row)
    if (TocLineNo[row + 1] == TocLineNo[row] + 1) empty = row;
  ASSERT_NE(empty, 0u);
  BuildSection(static_cast<int16_t>(empty), SectionLines);
  ASSERT_EQ(SectionLines.size(), 2u);
  EXPECT_EQ(RecordText(SectionLines[1]), std::string(RecordLength, ' '));
}

}  // namespace
