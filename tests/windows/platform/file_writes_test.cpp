// The Windows forms of the program's file calls: the reader's open, the
// export's append, the new file of the import and the removal of the old
// export, on names in any script.
#include <windows.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "document/document.h"
#include "screen/screen.h"
#include "screen/wide_text.h"
#include "unit/scratch_directory.h"
#include "unit/under_wine.h"

namespace {

namespace fs = std::filesystem;

// Runs the program's file calls on real files in a scratch directory and checks both the result
// they report and what is left on disk. The calls get names as UTF-8 strings through Name, while
// the test reaches the same files through PathOf and the standard library. Several tests also
// check errno, which has to be read before another call can change it.
std::string FileText(const fs::path& path) {
  // Text mode would turn CR LF into LF on Windows, and the comparisons with "\r\n" would fail.
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// GoogleTest makes a new fixture object for each test, so each one gets its own ScratchDirectory
// and files such as "folder" do not carry over.
class FileCallsTest : public ::testing::Test {
 protected:
  // A name in UTF-8, as the program holds it, and the same file for the test.
  std::string Name(const std::string& utf8) const { return scratch.Prefix() + utf8; }
  // A plain std::string would be read in the system's ANSI code page; u8path takes the bytes as
  // UTF-8.
  fs::path PathOf(const std::string& utf8) const { return fs::u8path(Name(utf8)); }

  ScratchDirectory scratch;
};

// The bytes are spelled out so that the name is UTF-8 whatever character set the compiler gives
// narrow strings: 8 letters in 16 bytes, then ".txt".
const std::string Russian = "\xD0\xBF\xD0\xBE\xD0\xBB\xD0\xB8\xD1\x82\xD0\xB8\xD0\xBA\xD0\xB0.txt";  // политика.txt

TEST_F(FileCallsTest, TheReaderOpensOnlyAFileOnDiskAndTellsWhyNot) {
  // The unnamed stream closes at the end of the statement, so the file is complete before it is
  // read.
  std::ofstream(PathOf(Russian), std::ios::binary) << "1.1 Text\r\n";
  fs::create_directory(PathOf("folder"));
  TextFile file;
  EXPECT_EQ(ReadOrdinaryFile(Name(Russian), 100, file), FileRead::Read);
  EXPECT_EQ(file.bytes, "1.1 Text\r\n");
  EXPECT_EQ(ReadOrdinaryFile(Name("folder"), 100, file), FileRead::NotOrdinary);
  // A device: reading it would never end, or wait for the console.
  EXPECT_EQ(ReadOrdinaryFile("NUL", 100, file), FileRead::NotOrdinary);
  EXPECT_EQ(ReadOrdinaryFile(Name("missing.txt"), 100, file), FileRead::CannotOpen);
  EXPECT_EQ(errno, ENOENT);
  // The same TextFile held the first file's text, and a failed read must not leave that behind.
  EXPECT_TRUE(file.bytes.empty());
}

TEST_F(FileCallsTest, AppendingAddsTheBlockAtTheEndOfAFileOfOneName) {
  const std::string name = Name(Russian);
  // The first append creates the file, the second adds to it. A missing directory, as in the last
  // check, is not created.
  EXPECT_TRUE(AppendToFile(name, "one\r\n"));
  EXPECT_TRUE(AppendToFile(name, "two\r\n"));
  EXPECT_EQ(FileText(PathOf(Russian)), "one\r\ntwo\r\n");
  // The file under a second name is someone's: refused, left as it was.
  fs::create_hard_link(PathOf(Russian), PathOf("second.txt"));
  EXPECT_FALSE(AppendToFile(name, "three\r\n"));
  // Both names lead to the same data, so reading the second one shows that nothing was added.
  EXPECT_EQ(FileText(PathOf("second.txt")), "one\r\ntwo\r\n");
  EXPECT_FALSE(AppendToFile(Name("missing\\x.txt"), "one\r\n"));
}

TEST_F(FileCallsTest, ANewFileIsWrittenOnlyWhereNothingStands) {
  EXPECT_EQ(CreateFileWith(Name(Russian), "new\r\n"), NewFile::Written);
  EXPECT_EQ(FileText(PathOf(Russian)), "new\r\n");
  EXPECT_EQ(CreateFileWith(Name(Russian), "other\r\n"), NewFile::Exists);
  EXPECT_EQ(FileText(PathOf(Russian)), "new\r\n");
  fs::create_directory(PathOf("folder"));
  // A directory also counts as something standing there, unlike the missing parent directory
  // below, which gives CannotCreate.
  EXPECT_EQ(CreateFileWith(Name("folder"), "x"), NewFile::Exists);
  EXPECT_EQ(CreateFileWith(Name("missing\\x.txt"), "x"), NewFile::CannotCreate);
  EXPECT_EQ(errno, ENOENT);
}

TEST_F(FileCallsTest, RemovingANameRemovesAFileAndNeverADirectory) {
  std::ofstream(PathOf(Russian), std::ios::binary) << "old";
  EXPECT_TRUE(RemoveName(Name(Russian)));
  EXPECT_FALSE(fs::exists(PathOf(Russian)));
  EXPECT_TRUE(RemoveName(Name(Russian)));  // nothing there: nothing to do
  // A missing parent directory means the name does not exist either, so this too is success.
  EXPECT_TRUE(RemoveName(Name("missing\\x.txt")));
  fs::create_directory(PathOf("folder"));
  EXPECT_FALSE(RemoveName(Name("folder")));
  EXPECT_EQ(errno, EISDIR);
  EXPECT_TRUE(fs::is_directory(PathOf("folder")));
}

TEST_F(FileCallsTest, AFileHeldWithoutSharingIsNotRemoved) {
  std::ofstream(PathOf("held.txt"), std::ios::binary) << "held";
  // The handle lets others read but leaves out FILE_SHARE_DELETE, so Windows refuses to delete the
  // file while it is open. RemoveName must report that as EACCES.
  const HANDLE held = CreateFileW(PathOf("held.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(RemoveName(Name("held.txt")));
  EXPECT_EQ(errno, EACCES);
  CloseHandle(held);
  EXPECT_EQ(FileText(PathOf("held.txt")), "held");
}

TEST_F(FileCallsTest, ALinkIsRemovedAsALinkAndNeverWrittenThrough) {
  // Under wine this would delete the link's target.
  if (UnderWine()) GTEST_SKIP() << "links behave as on Linux under wine";
  std::ofstream(PathOf("target.txt"), std::ios::binary) << "the user's own";
  fs::create_directory(PathOf("folder"));
  std::error_code error;
  // Making a link may need a privilege, so the form with an error code is used and a refusal skips
  // the test instead of failing it.
  fs::create_symlink(PathOf("target.txt"), PathOf("link.txt"), error);
  if (error) GTEST_SKIP() << "making a link needs the right to: " << error.message();
  fs::create_directory_symlink(PathOf("folder"), PathOf("folder-link"));
  fs::create_symlink(PathOf("missing.txt"), PathOf("dangling.txt"));
  EXPECT_FALSE(AppendToFile(Name("link.txt"), "x"));
  EXPECT_FALSE(AppendToFile(Name("dangling.txt"), "x"));
  EXPECT_FALSE(fs::exists(PathOf("missing.txt")));
  // The link itself takes the name, although its target does not exist. Following it would create
  // missing.txt, which the next check rules out.
  EXPECT_EQ(CreateFileWith(Name("dangling.txt"), "x"), NewFile::Exists);
  EXPECT_FALSE(fs::exists(PathOf("missing.txt")));
  EXPECT_TRUE(RemoveName(Name("link.txt")));
  // A link to a directory goes like a file, while RemoveName refuses a real directory; the folder
  // behind it must remain.
  EXPECT_TRUE(RemoveName(Name("folder-link")));
  // symlink_status looks at the link itself; without it exists would follow the link and judge the
  // target.
  EXPECT_FALSE(fs::exists(fs::symlink_status(PathOf("link.txt"))));
  EXPECT_FALSE(fs::exists(fs::symlink_status(PathOf("folder-link"))));
  EXPECT_EQ(FileText(PathOf("target.txt")), "the user's own");
  EXPECT_TRUE(fs::is_directory(PathOf("folder")));
}

}  // namespace
