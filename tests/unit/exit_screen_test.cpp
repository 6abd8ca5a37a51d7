/*
 * Checks what QuitProgram leaves on the screen and how the search text survives in the 16-byte
 * communication area. WriteSearchMemo stores the marker "QK" and 14 characters padded with blanks,
 * and ReadSearchMemo turns them back into SearchText. SearchText is global, so the fixture clears
 * it before and after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "config/config.h"
#include "dialogs/dialogs.h"
#include "fake/fake_device.h"

namespace {

class ExitScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeReset();
    SearchText.clear();
  }
  void TearDown() override { SearchText.clear(); }
};

std::string Memo() {
  uint8_t bytes[CommAreaBytes];
  ReadCommArea(bytes);
  return std::string(bytes, bytes + CommAreaBytes);
}

void StoreMemo(const std::string& bytes) {
  uint8_t memo[CommAreaBytes];
  // Needs a string of at least CommAreaBytes characters, since shorter ones would be read past
  // their end.
  for (int i = 0; i < CommAreaBytes; ++i)
    memo[i] = static_cast<uint8_t>(bytes[static_cast<std::size_t>(i)]);
  WriteCommArea(memo);
}

int QuitStatus() {
  try {
    // On the fake device the end of the program arrives as an exception carrying the status; -1
    // means that QuitProgram returned.
    QuitProgram();
  } catch (const FakeProgramEnded& end) {
    return end.status;
  }
  return -1;
}

TEST_F(ExitScreenTest, QuitLeavesTwoLinesForThePromptAndStoresTheMemo) {
  // Filling characters and attributes alike with 0x5A shows up any cell that quitting fails to
  // rewrite.
  for (int i = 0; i < ScreenBytes; ++i) ScreenMemory[i] = 0x5A;
  SearchText = "abc";
  EXPECT_EQ(QuitStatus(), 0);
  EXPECT_EQ(TextAt(1, 1, 80), "       Quorvalent K73 Viewer v.0.01 alpha" + std::string(39, ' '));
  EXPECT_EQ(TextAt(2, 1, 2), "  ");
  EXPECT_EQ(TextAt(2, 3, 46), CreditLine);
  EXPECT_EQ(TextAt(2, 47, 80), std::string(34, ' '));
  EXPECT_EQ(CreditLine.size(), 44u);
  for (int row = 3; row <= 25; ++row) EXPECT_EQ(TextAt(row, 1, 80), std::string(80, ' '));
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) ASSERT_EQ(AttrAt(row, column), 7);
  EXPECT_EQ(Cursor.row, 3);
  EXPECT_EQ(Cursor.column, 1);
  EXPECT_EQ(Memo(), "QKabc" + std::string(11, ' '));
}

TEST_F(ExitScreenTest, MemoIsWrittenAlsoForAnEmptySearchText) {
  StoreMemo("QKold text here!");
  EXPECT_EQ(QuitStatus(), 0);
  EXPECT_EQ(Memo(), "QK" + std::string(14, ' '));
}

TEST_F(ExitScreenTest, MemoKeepsFourteenCharactersOfTheSearchText) {
  SearchText = "twenty characters!!!";
  WriteSearchMemo();
  EXPECT_EQ(Memo(), "QKtwenty charact");
  SearchText.clear();
  ReadSearchMemo();
  EXPECT_EQ(SearchText, "twenty charact");
}

TEST_F(ExitScreenTest, MemoDropsTrailingBlanksAndKeepsLeadingOnes) {
  StoreMemo("QK  two words   ");
  ReadSearchMemo();
  EXPECT_EQ(SearchText, "  two words");
}

TEST_F(ExitScreenTest, MemoWithoutTheMarkerGivesAnEmptySearchText) {
  for (const char* area : {"qkabcdefghijklmn", "KQabcdefghijklmn", "Q abcdefghijklmn"}) {
    // The old text must be cleared, not just left alone, when the marker is in lower case,
    // reversed or half present.
    SearchText = "left over";
    StoreMemo(area);
    ReadSearchMemo();
    EXPECT_EQ(SearchText, "") << area;
  }
}

}  // namespace
