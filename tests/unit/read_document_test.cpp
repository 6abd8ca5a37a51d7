#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/config.h"
#include "document/document.h"
#include "scratch_directory.h"

namespace {

const std::string FileName = "k73qv.txt";

// Eight title lines, the 27 lines the loader drops, then body.
std::vector<std::string> DocumentLines(const std::vector<std::string>& body) {
  std::vector<std::string> lines;
  for (int k = 1; k <= 8; ++k) lines.push_back("Title line " + std::to_string(k));
  for (int k = 9; k <= 35; ++k) lines.push_back("dropped " + std::to_string(k));
  lines.insert(lines.end(), body.begin(), body.end());
  return lines;
}

// The line end can be chosen because a file with bare LF ends has to be refused.
std::string Join(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + end;
  return bytes;
}

// Body lines "text k", with a heading first.
std::vector<std::string> NumberedBody(int count) {
  std::vector<std::string> body = {"1.1 Heading"};
  for (int k = 2; k <= count; ++k) body.push_back("text " + std::to_string(k));
  return body;
}

bool StoreIsEmpty() {
  return DocLines.size() == 2 && TocLines.size() == 2 && TocLineNo.size() == 2 &&
         RecordText(DocLines[1]) == std::string(80, '\0') && SideBuffer819 == LineRecord{} &&
         SideBuffer1638 == LineRecord{};
}

class ReadDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override { ProgramDir = directory.Prefix(); }
  // ProgramDir is global, so it must not go on naming a directory that belongs to this test.
  void TearDown() override { ProgramDir.clear(); }
  void Write(const std::string& bytes) { directory.Write(FileName, bytes); }
  ScratchDirectory directory;
};

TEST_F(ReadDocumentTest, StoresTheTitleAndTheBodyAndWritesTheHeaderRows) {
  Write(Join(DocumentLines({"1.0 FIRST", "text one", "   1.1 Sub", "text two"})));
  ASSERT_TRUE(ReadDocument(ProgramDir + FileName, DocLines));

  // Eight title lines and four body lines, plus the element 0.
  ASSERT_EQ(DocLines.size(), 13u);
  EXPECT_EQ(RecordText(DocLines[1]), RecordText(ToRecord("Title line 1")));
  EXPECT_EQ(RecordText(DocLines[8]), RecordText(ToRecord("Title line 8")));
  EXPECT_EQ(RecordText(DocLines[9]), RecordText(ToRecord("1.0 FIRST")));
  EXPECT_EQ(RecordText(DocLines[11]), RecordText(ToRecord("   1.1 Sub")));
  EXPECT_EQ(RecordText(DocLines[12]), RecordText(ToRecord("text two")));

  ASSERT_EQ(TocLines.size(), 13u);
  ASSERT_EQ(TocLineNo.size(), 13u);
  EXPECT_EQ(RecordText(TocLines[1]), std::string(80, ' '));
  // Contents row 1 is blank, so title line n stands in row n + 1.
  for (int row = 2; row <= 9; ++row) EXPECT_EQ(RecordText(TocLines[row]), RecordText(DocLines[row - 1]));
  EXPECT_EQ(RecordText(TocLines[10]), std::string(80, ' '));
  for (int row = 1; row <= 10; ++row) EXPECT_EQ(TocLineNo[row], 0);
  // The first entry comes after ten header rows. The number gains a dot, and its line number leads
  // back to the heading: 9 is the first body line, 11 the third.
  EXPECT_EQ(RecordText(TocLines[11]), RecordText(ToRecord("1.0. FIRST")));
  EXPECT_EQ(RecordText(TocLines[12]), RecordText(ToRecord("   1.1. Sub")));
  EXPECT_EQ(TocLineNo[11], 9);
  EXPECT_EQ(TocLineNo[12], 11);
}

TEST_F(ReadDocumentTest, AcceptsExactly131072BytesAndRefusesOneMore) {
  std::string bytes = Join(DocumentLines(NumberedBody(10)));
  // Fills the file up to the limit with one last line that has no line end, so the size is exact
  // to the byte.
  bytes += std::string(131072 - bytes.size(), 'y');
  ASSERT_EQ(bytes.size(), 131072u);
  Write(bytes);
  EXPECT_TRUE(ReadDocument(ProgramDir + FileName, DocLines));
  Write(bytes + "y");
  EXPECT_FALSE(ReadDocument(ProgramDir + FileName, DocLines));
  // The load before this one succeeded, so the refused one must also have cleared what was there.
  EXPECT_TRUE(StoreIsEmpty());
}

TEST_F(ReadDocumentTest, FileLine36IsDocumentLine9) {
  Write(Join(DocumentLines({"5.0 ONLY"})));
  ASSERT_TRUE(ReadDocument(ProgramDir + FileName, DocLines));
  ASSERT_EQ(DocLines.size(), 10u);
  EXPECT_EQ(RecordText(DocLines[9]), RecordText(ToRecord("5.0 ONLY")));
  ASSERT_EQ(TocLines.size(), 12u);
  EXPECT_EQ(TocLineNo[11], 9);
}

TEST_F(ReadDocumentTest, Stores2456LinesAtMost) {
  Write(Join(DocumentLines(NumberedBody(2448))));
  ASSERT_TRUE(ReadDocument(ProgramDir + FileName, DocLines));
  // 2448 body lines and 8 title lines make 2456, and one body line more must fail the load as a
  // whole, not cut it short.
  EXPECT_EQ(DocLines.size(), 2457u);
  EXPECT_EQ(RecordText(DocLines[2456]), RecordText(ToRecord("text 2448")));
  Write(Join(DocumentLines(NumberedBody(2449))));
  EXPECT_FALSE(ReadDocument(ProgramDir + FileName, DocLines));
  EXPECT_TRUE(StoreIsEmpty());
}

struct FailingCase {
  const char* name;
  std::string bytes;
};

TEST_F(ReadDocumentTest, EveryFailureLeavesTheStoreEmpty) {
  std::vector<std::string> thirtyFive = DocumentLines({});
  thirtyFive.back() = "1.0 HEADING";
  const std::vector<FailingCase> cases = {
      {"35 lines: the dropped block is short", Join(thirtyFive)},
      {"LF line ends make one line", Join(DocumentLines(NumberedBody(20)), "\n")},
      {"no contents entry", Join(DocumentLines({"just text", "more text"}))},
      {"eight lines only", Join({"1.0 HEADING", "2", "3", "4", "5", "6", "7", "8"})},
      {"Ctrl-Z inside the dropped block", Join(DocumentLines(NumberedBody(5))).insert(200, "\x1A")},
      {"a percentage with a decimal point", Join(DocumentLines({"1.0 HEADING", "2.5% of the traffic"}))},
      {"a number too large", Join(DocumentLines({"1.0 HEADING", "1E999 x"}))},
      {"a heading of three characters", Join(DocumentLines({"1.0 HEADING", "2 x"}))},
      {"a heading of two characters", Join(DocumentLines({"1.0 HEADING", "2 ."}))},
  };
  for (const FailingCase& c : cases) {
    // A good load goes first, so that an empty store afterwards proves the failure cleared it.
    Write(Join(DocumentLines(NumberedBody(5))));
    ASSERT_TRUE(ReadDocument(ProgramDir + FileName, DocLines)) << c.name;
    Write(c.bytes);
    EXPECT_FALSE(ReadDocument(ProgramDir + FileName, DocLines)) << c.name;
    EXPECT_TRUE(StoreIsEmpty()) << c.name;
  }
}

TEST_F(ReadDocumentTest, AMissingFileFails) {
  EXPECT_FALSE(ReadDocument(ProgramDir + FileName, DocLines));
  EXPECT_TRUE(StoreIsEmpty());
}

TEST_F(ReadDocumentTest, CtrlZEndsTheDocumentAndNulBytesAreDropped) {
  // The length 10 is given because the text holds a NUL, at which a plain literal would end.
  const std::string bytes = Join(DocumentLines({std::string("1.0 FI\0RST", 10), "kept", "cut\x1A here", "lost"}));
  Write(bytes);
  ASSERT_TRUE(ReadDocument(ProgramDir + FileName, DocLines));
  // Eight title lines and three body lines: the line with Ctrl-Z keeps what stands before it, and
  // "lost" is never stored.
  ASSERT_EQ(DocLines.size(), 12u);
  EXPECT_EQ(RecordText(DocLines[9]), RecordText(ToRecord("1.0 FIRST")));
  EXPECT_EQ(RecordText(DocLines[11]), RecordText(ToRecord("cut")));
}

TEST_F(ReadDocumentTest, TheContentsBuilderSeesLongLinesWhole) {
  // The first blank is the 84th character, beyond the 80 that are stored, so the builder can find
  // it only in the whole line.
  const std::string noBlankBefore81 = "3.1" + std::string(80, 'x') + " tail";
  // Its last word also starts beyond character 80.
  const std::string tokenAfter80 = "3.2 Title" + std::string(75, '.') + " 1)";
  Write(Join(DocumentLines({"3.0 TOP", noBlankBefore81, tokenAfter80})));
  ASSERT_TRUE(ReadDocument(ProgramDir + FileName, DocLines));
  EXPECT_EQ(RecordText(DocLines[10]), noBlankBefore81.substr(0, 80));
  // Ten header rows and two entries, for 3.0 and 3.1. The line with 3.2 gets none.
  ASSERT_EQ(TocLines.size(), 13u);
  EXPECT_EQ(TocLineNo[12], 10);
  EXPECT_EQ(RecordText(TocLines[12]), RecordText(ToRecord("   3.1. " + std::string(79, 'x') + " tail")));
}

TEST_F(ReadDocumentTest, KeepsSecondCopiesOfLines819And1638) {
  Write(Join(DocumentLines(NumberedBody(1700))));
  ASSERT_TRUE(ReadDocument(ProgramDir + FileName, DocLines));
  EXPECT_EQ(RecordText(SideBuffer819), RecordText(ToRecord("text 811")));
  EXPECT_EQ(RecordText(SideBuffer1638), RecordText(ToRecord("text 1630")));
  EXPECT_EQ(SideBuffer819, DocLines[819]);
  EXPECT_EQ(SideBuffer1638, DocLines[1638]);
}

TEST_F(ReadDocumentTest, ALaterLoadReplacesTheWholeStore) {
  Write(Join(DocumentLines(NumberedBody(1700))));
  ASSERT_TRUE(ReadDocument(ProgramDir + FileName, DocLines));
  Write(Join(DocumentLines({"2.1 Small", "one line"})));
  ASSERT_TRUE(ReadDocument(ProgramDir + FileName, DocLines));
  EXPECT_EQ(DocLines.size(), 11u);
  EXPECT_EQ(TocLines.size(), 12u);
  EXPECT_EQ(SideBuffer819, LineRecord{});
}

TEST_F(ReadDocumentTest, AHeadingInTheTitleBlockGetsAnEntry) {
  std::vector<std::string> lines = DocumentLines({"text"});
  lines[2] = "1.0 TITLE HEADING";
  Write(Join(lines));
  ASSERT_TRUE(ReadDocument(ProgramDir + FileName, DocLines));
  ASSERT_EQ(TocLines.size(), 12u);
  EXPECT_EQ(TocLineNo[11], 3);
  EXPECT_EQ(RecordText(TocLines[4]), RecordText(ToRecord("1.0 TITLE HEADING")));
}

}  // namespace
