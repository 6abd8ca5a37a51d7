/*
 * Checks how BuildSection cuts one section out of the document and changes its first line.
 * SetStore fills the global document lines, the table of heading line numbers and the two side
 * buffers; BuildSection then writes the section to SectionLines. In these tests a section runs
 * from the line after its heading to the line before the next one, with element 0 unused. Tests
 * that need different side buffers must change them after SetStore, which fills them again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/document.h"
#include "screen/screen.h"

namespace {

// Document lines 1 to N, with the given lines as the contents entries.
void SetStore(const std::vector<std::string>& lines, const std::vector<int16_t>& headings) {
  DocLines.assign(1, LineRecord{});
  for (const std::string& line : lines) DocLines.push_back(ToRecord(line));
  // Eleven zeros stand for the unused element and the ten header rows, so the first heading
  // becomes entry 11.
  TocLineNo.assign(11, 0);
  TocLineNo.insert(TocLineNo.end(), headings.begin(), headings.end());
  TocLines.assign(TocLineNo.size(), ToRecord(""));
  SideBuffer819 = DocLines.size() > 819 ? DocLines[819] : LineRecord{};
  SideBuffer1638 = DocLines.size() > 1638 ? DocLines[1638] : LineRecord{};
}

// The section's lines without their trailing blanks.
std::vector<std::string> Section(int16_t index) {
  // Rebuilds the shared SectionLines on each call, so the texts are returned as copies.
  BuildSection(index, SectionLines);
  std::vector<std::string> texts;
  for (std::size_t k = 1; k < SectionLines.size(); ++k) texts.push_back(TrimTrailingBlanks(RecordText(SectionLines[k])));
  return texts;
}

std::vector<std::string> Numbered(int count) {
  std::vector<std::string> lines;
  for (int k = 1; k <= count; ++k) lines.push_back("line " + std::to_string(k));
  return lines;
}

class BuildSectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetStore({"Title 1", "Title 2", "Title 3", "Title 4", "Title 5", "Title 6", "Title 7", "Title 8",
              "1.0 TOP",                                   // 9, entry 11
              "  intro of top",                            // 10
              "1.1 Sub",                                   // 11, entry 12
              "\xCD\xCD\xCD\xCD Rules \xCD\xCD\xCD\xCD",   // 12
              "Second line keeps its Case",                // 13
              "\xC4\xC4\xC4\xC4 a rule further down",      // 14
              "",                                          // 15
              "1.2 Empty",                                 // 16, entry 13
              "1.3 Next",                                  // 17, entry 14
              "first of \xAD\xA5\xA6\xAD\xEB\xA9 section", // 18
              "x",                                         // 19
              "5.0 LAST",                                  // 20, entry 15
              "\xC4\xC4\xC4",                              // 21
              "last text"},                                // 22
             {9, 11, 16, 17, 20});
  }
};

TEST_F(BuildSectionTest, RunsToTheLineBeforeTheNextEntryOfAnyLevel) {
  EXPECT_EQ(Section(11), std::vector<std::string>{"  INTRO OF TOP"});
  EXPECT_EQ(Section(12), (std::vector<std::string>{"", "Second line keeps its Case",
                                                   "\xC4\xC4\xC4\xC4 a rule further down", ""}));
}

TEST_F(BuildSectionTest, TheLastEntryRunsToTheLastLine) {
  EXPECT_EQ(Section(15), (std::vector<std::string>{"", "last text"}));
}

TEST_F(BuildSectionTest, AFirstTextLineIsInCapitalsBothAlphabets) {
  // Only the first line goes to capitals, so the "x" after it stays small.
  EXPECT_EQ(Section(14), (std::vector<std::string>{"FIRST OF \x8D\x85\x86\x8D\x9B\x89 SECTION", "x"}));
}

TEST_F(BuildSectionTest, KeepsAllEightyCharactersOfEachLine) {
  BuildSection(12, SectionLines);
  // Compared without trimming, since a blanked line must still be 80 blanks and not an empty
  // record.
  EXPECT_EQ(RecordText(SectionLines[1]), std::string(80, ' '));
  EXPECT_EQ(RecordText(SectionLines[2]), RecordText(ToRecord("Second line keeps its Case")));
}

TEST_F(BuildSectionTest, AnEmptySectionHoldsOneBlankLine) {
  // Builds a section of four lines first, so that leftovers would show in the empty one.
  BuildSection(12, SectionLines);
  BuildSection(13, SectionLines);
  ASSERT_EQ(SectionLines.size(), 2u);
  EXPECT_EQ(RecordText(SectionLines[1]), std::string(80, ' '));
}

TEST_F(BuildSectionTest, AnEmptyLastSectionHoldsOneBlankLine) {
  SetStore(Numbered(12), {9, 12});
  BuildSection(11, SectionLines);
  ASSERT_EQ(SectionLines.size(), 3u);
  BuildSection(12, SectionLines);
  ASSERT_EQ(SectionLines.size(), 2u);
  EXPECT_EQ(RecordText(SectionLines[1]), std::string(80, ' '));
}

TEST_F(BuildSectionTest, AShorterSectionAfterALongOneHoldsOnlyItsOwnLines) {
  SetStore(Numbered(1000), {9, 900, 902});
  BuildSection(11, SectionLines);
  ASSERT_EQ(SectionLines.size(), 891u);
  EXPECT_EQ(Section(12), (std::vector<std::string>{"LINE 901"}));
  EXPECT_EQ(SectionLines.size(), 2u);
}

TEST_F(BuildSectionTest, Lines819And1638ComeFromTheirSecondCopies) {
  SetStore(Numbered(1700), {810, 818, 1000, 1637, 1650});
  // The copies differ from the document lines, so the results show which of the two was read.
  SideBuffer819 = ToRecord("\xCD\xCD\xCD side copy of 819");
  SideBuffer1638 = ToRecord("side copy of 1638");
  const std::vector<std::string> spanning = Section(11);
  ASSERT_EQ(spanning.size(), 7u);
  EXPECT_EQ(spanning[0], "LINE 811");
  const std::vector<std::string> from819 = Section(12);
  ASSERT_EQ(from819.size(), 181u);
  EXPECT_EQ(from819[0], "");
  EXPECT_EQ(from819[1], "line 820");
  const std::vector<std::string> from1638 = Section(14);
  ASSERT_EQ(from1638.size(), 12u);
  // Being the first line of entry 14, the copy also goes to capitals.
  EXPECT_EQ(from1638[0], "SIDE COPY OF 1638");
}

TEST_F(BuildSectionTest, Line819InsideASectionComesFromItsSecondCopy) {
  SetStore(Numbered(1000), {810, 900});
  SideBuffer819 = ToRecord("side copy of 819");
  const std::vector<std::string> lines = Section(11);
  ASSERT_EQ(lines.size(), 89u);
  EXPECT_EQ(lines[819 - 811], "side copy of 819");
}

}  // namespace
