/*
 * Checks how ScanHeading turns document lines into contents rows and which texts IsPlainHeading
 * refuses. ScanHeading appends to the global TocLines and TocLineNo, which must stay equally long,
 * so the fixture starts both with 11 header rows and the first entry lands at index 11. Its result
 * does not say whether a row was added: an ordinary line also gives true, and false means the line
 * is refused.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "document/document.h"

namespace {

class ContentsBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The header rows stand before the first entry.
    TocLines.assign(11, LineRecord{});
    TocLineNo.assign(11, 0);
  }
};

struct ExampleCase {
  std::string line;
  std::string row;  // empty: the line is no heading
};

// Each line of the fixture: the document line, "|", the contents row.
std::vector<ExampleCase> ReadExamples() {
  std::ifstream fixture(FIXTURE_DIR "/document/contents_examples.txt", std::ios::binary);
  std::vector<ExampleCase> cases;
  std::string text;
  while (std::getline(fixture, text)) {
    // Every fixture line needs a bar. Without one, npos + 1 wraps to 0 and the whole line would
    // land in both fields.
    const std::size_t bar = text.find('|');
    cases.push_back({text.substr(0, bar), text.substr(bar + 1)});
  }
  return cases;
}

TEST_F(ContentsBuilderTest, TurnsHeadingLinesIntoContentsRows) {
  const std::vector<ExampleCase> cases = ReadExamples();
  ASSERT_GE(cases.size(), 14u);
  for (const ExampleCase& c : cases) {
    // ScanHeading appends, so the tables go back to their header rows before the next example.
    SetUp();
    ASSERT_TRUE(ScanHeading(c.line, 42)) << c.line;
    if (c.row.empty()) {
      EXPECT_EQ(TocLines.size(), 11u) << c.line;
      continue;
    }
    ASSERT_EQ(TocLines.size(), 12u) << c.line;
    ASSERT_EQ(TocLineNo.size(), 12u);
    EXPECT_EQ(RecordText(TocLines[11]), RecordText(ToRecord(c.row))) << c.line;
    EXPECT_EQ(TocLineNo[11], 42);
  }
}

TEST_F(ContentsBuilderTest, AppendsEntriesInOrderWithTheirLineNumbers) {
  ASSERT_TRUE(ScanHeading("1.0 ONE", 9));
  ASSERT_TRUE(ScanHeading("plain text", 10));
  ASSERT_TRUE(ScanHeading("1.1 Two", 11));
  ASSERT_EQ(TocLines.size(), 13u);
  ASSERT_EQ(TocLineNo.size(), 13u);
  EXPECT_EQ(RecordText(TocLines[11]).substr(0, 8), "1.0. ONE");
  EXPECT_EQ(RecordText(TocLines[12]).substr(0, 11), "   1.1. Two");
  EXPECT_EQ(TocLineNo[11], 9);
  EXPECT_EQ(TocLineNo[12], 11);
}

TEST_F(ContentsBuilderTest, CutsALongHeadingRowAt80Characters) {
  const std::string title(100, 'x');
  ASSERT_TRUE(ScanHeading("2.1 " + title, 9));
  // The three blanks, "2.1." and one blank take 8 of the 80 characters, which leaves 72 for the
  // title.
  EXPECT_EQ(RecordText(TocLines[11]), "   2.1. " + title.substr(0, 72));
}

TEST_F(ContentsBuilderTest, FailsOnBadNumbersAndHeadingsTooShortToReformat) {
  // Both the number and the length can fail: "  9 z  " is three characters once its outer blanks
  // are gone, whereas "1 xy" has four and passes. A number matters only at the start, so "x 1E400"
  // passes.
  const std::vector<std::string> failing = {"2.0% rise", "2.5 % rise", "1E400 x", "-1E400 x", "1 x", "1 .", "12 .", "  9 z  "};
  for (const std::string& line : failing) {
    SetUp();
    EXPECT_FALSE(ScanHeading(line, 9)) << '"' << line << '"';
  }
  const std::vector<std::string> passing = {"2% rise", "1 xy", "12", "x 1E400"};
  for (const std::string& line : passing) EXPECT_TRUE(ScanHeading(line, 9)) << '"' << line << '"';
}

TEST(IsPlainHeadingTest, RefusesEveryTokenOfTheExclusionList) {
  const std::vector<std::string> tokens = {
      "1:", "11,", "5,", "9,", "6 and 7", "9 \xA8", "1)", "2)", "3)", "4)", "5)",
      "6)", "7)", "8)", "03.00", "23.00", "100 ", "50%", "05:30", "31/12", "13 \xE1\xA5\xAD"};
  for (const std::string& token : tokens) {
    EXPECT_FALSE(IsPlainHeading(token)) << token;
    EXPECT_FALSE(IsPlainHeading("2.1 text " + token + " text")) << token;
  }
}

TEST(IsPlainHeadingTest, AcceptsNearMissesOfTheTokens) {
  // Tokens match exactly, blanks included: "100 " is refused but "costs 100" has no blank after
  // it, and the numbered items stop at "8)", so "9) item" is accepted.
  const std::vector<std::string> texts = {
      "",      "2.1 Plain",         "9) item",  "costs 100", "1 :",     "5 ,",
      "6 and 8", "9\xA8",           "13 \x91\xA5\xAD", "51%",  "05.30",   "31-12",
      "02.00", "9 \x88 (capital)", "0)",       "12:30"};
  for (const std::string& text : texts) EXPECT_TRUE(IsPlainHeading(text)) << text;
}

}  // namespace
