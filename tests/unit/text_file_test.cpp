/*
 * Checks how a text file is read into memory and split into lines. The line tests set a TextFile's
 * bytes directly and run them through StartReading and ReadTextLine, without a disk. The opening
 * tests write real files in a scratch directory and look at the size limit, the cut mark and the
 * bytes kept.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/document.h"
#include "scratch_directory.h"

namespace {

// Reads to the end in the order a caller must keep: StartReading once, then lines until
// AtEndOfFile. It also checks that a read past the end is refused. With cut set, the bytes count
// as only the start of a longer file.
std::vector<std::string> AllLines(const std::string& bytes, bool cut = false) {
  TextFile file;
  file.bytes = bytes;
  StartReading(file, cut);
  std::vector<std::string> lines;
  std::string_view line;
  while (!AtEndOfFile(file) && ReadTextLine(file, line)) lines.emplace_back(line);
  EXPECT_TRUE(AtEndOfFile(file));
  EXPECT_FALSE(ReadTextLine(file, line));
  return lines;
}

// Texts with NUL bytes are built with an explicit length, since a plain literal would stop at the
// first NUL.
struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

// A CR ends a line and takes one LF after it along, so "one\r\n\ntwo" leaves the second LF at the
// start of the next line. A CR straight after an LF kept in the line is kept too, but with a NUL
// between them it ends the line.
TEST(ReadTextLineTest, SplitsLinesByTheLineRules) {
  const std::vector<LineCase> cases = {
      {"empty file", "", {}},
      {"CR LF ends lines", "one\r\ntwo\r\n", {"one", "two"}},
      {"last line without end", "one\r\ntwo", {"one", "two"}},
      {"lone CR ends a line", "one\rtwo\r", {"one", "two"}},
      {"only one LF after CR is consumed", "one\r\n\ntwo\r\n", {"one", "\ntwo"}},
      {"blank lines are lines", "\r\n\r\nx\r\n", {"", "", "x"}},
      {"LF alone stays in the line", "one\ntwo\nthree", {"one\ntwo\nthree"}},
      {"CR after a kept LF stays too", "a\n\rb\rc", {"a\n\rb", "c"}},
      {"pairs of LF CR stay", "a\n\r\n\rb\r\n", {"a\n\r\n\rb"}},
      {"NUL bytes are dropped", std::string("o\0n\0e\r\n\0\r\n", 10), {"one", ""}},
      {"lines with and without NUL in turn", std::string("a\0b\r\ncd\r\ne\0\0f\r\n\0g", 17), {"ab", "cd", "ef", "g"}},
      {"a NUL between LF and CR", std::string("a\n\0\rb\r", 6), {"a\n", "b"}},
      {"Ctrl-Z ends the file mid-line", "one\r\ntw\x1Ao\r\nthree\r\n", {"one", "tw"}},
      {"Ctrl-Z right after a line end", "one\r\n\x1Atwo\r\n", {"one"}},
      {"Ctrl-Z between CR and LF", "one\r\x1A\n", {"one"}},
      {"leading blanks stay", "  x  \r\n", {"  x  "}},
  };
  for (const LineCase& c : cases) EXPECT_EQ(AllLines(c.bytes), c.lines) << c.name;
}

// Only the start of a longer file was read: its last line, unless a line end
// closes it, goes on beyond what was read.
TEST(ReadTextLineTest, CutFileDropsTheLineItsEndCuts) {
  // A line counts as whole if a CR or a Ctrl-Z closed it within what was read. "two\r" is
  // therefore kept though its LF may lie beyond the cut, while "two\n" is dropped, as an LF alone
  // ends nothing.
  const std::vector<LineCase> cases = {
      {"cut inside a line", "one\r\nCOLOR 1,2,3,4", {"one"}},
      {"cut after an LF kept in the line", "one\r\ntwo\n", {"one"}},
      {"cut inside a run of NUL", std::string("one\r\nCOLOR 1\0\0", 15), {"one"}},
      {"cut between CR and LF", "one\r\ntwo\r", {"one", "two"}},
      {"cut after a line end", "one\r\ntwo\r\n", {"one", "two"}},
      {"cut inside the only line", "COLOR 1,2,3,4", {}},
      {"Ctrl-Z ended the file before the cut", "one\r\ntwo\x1Athree", {"one", "two"}},
  };
  for (const LineCase& c : cases) EXPECT_EQ(AllLines(c.bytes, true), c.lines) << c.name;
}

TEST(ReadTextLineTest, ALineHasNoLengthLimit) {
  const std::string longLine(200000, 'x');
  EXPECT_EQ(AllLines(longLine + "\r\n"), std::vector<std::string>{longLine});
}

class OpenTextFileTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    directory.Write(name, bytes);
    return directory.Prefix() + name;
  }
  ScratchDirectory directory;
  // Initialized from directory, which must stay declared before it.
  const std::string dir = directory.Prefix();
};

// The limit is inclusive: 100 bytes pass with a limit of 100, and 101 are refused in a test below.
TEST_F(OpenTextFileTest, ReadsAFileUpToTheSizeLimitWhole) {
  TextFile file;
  ASSERT_TRUE(OpenTextFile(Write("fits", std::string(100, 'a')), 100, file));
  EXPECT_EQ(file.bytes, std::string(100, 'a'));
  EXPECT_EQ(file.position, 0u);
}

TEST_F(OpenTextFileTest, ReadsOnlyTheStartOfALongerFileAndMarksItCut) {
  TextFile file;
  ASSERT_TRUE(OpenTextFileStart(Write("long", "0123456789"), 4, file));
  EXPECT_EQ(file.bytes, "0123");
  EXPECT_TRUE(file.cut);
  // The same TextFile is used again, so the cut mark of the first file must be taken back for one
  // that fits exactly.
  ASSERT_TRUE(OpenTextFileStart(Write("fits", "0123"), 4, file));
  EXPECT_EQ(file.bytes, "0123");
  EXPECT_FALSE(file.cut);
  EXPECT_FALSE(OpenTextFileStart(dir + "missing", 4, file));
}

TEST_F(OpenTextFileTest, RefusesWhatCannotBeReadOrIsTooLong) {
  TextFile file;
  EXPECT_FALSE(OpenTextFile(Write("long", std::string(101, 'a')), 100, file));
  EXPECT_TRUE(file.bytes.empty());
  EXPECT_FALSE(OpenTextFile(dir + "missing", 100, file));
  // The path of the directory itself, which exists but can't be read as a file.
  EXPECT_FALSE(OpenTextFile(dir, 100, file));
}

// What every system reads byte for byte: the carriage returns, a Ctrl-Z and
// what follows it, a NUL (a text mode would take the first two).
TEST_F(OpenTextFileTest, ReadsEveryByteAsItIs) {
  // The literal is split after \x1A because the c would otherwise be read as a further hex digit.
  // The length is given because of the NUL.
  const std::string bytes = std::string("a\r\nb\x1A" "c\r\n\0d\n", 10);
  TextFile file;
  ASSERT_TRUE(OpenTextFile(Write("bytes", bytes), 100, file));
  // The storage keeps all that was read, while bytes ends before the Ctrl-Z.
  EXPECT_EQ(std::string(file.storage.get(), bytes.size()), bytes);
  EXPECT_EQ(file.bytes, "a\r\nb");
}

}  // namespace
