/*
 * Checks that the 16 bytes given to WriteCommArea come back from ReadArea through a memo file, and
 * that this file is used only in a directory closed to other users. The tests plant links, a FIFO,
 * wrong sizes, modes or owners and then read and write: an unfit memo reads as zeros, and a write
 * into an unfit directory is dropped. XDG_RUNTIME_DIR must be set before the tests run, and the
 * quorval directory below it is deleted at the start of each test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "memo_areas.h"
#include "screen/screen.h"

namespace {

namespace fs = std::filesystem;

std::string FileText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

void WriteFileText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The text is copied, because the pointer from getenv may no longer hold once the variable is
    // changed.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Kept as a bare pointer, so the name has to outlive the object; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

class CommAreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    ASSERT_NE(runtime, nullptr);
    runtime_ = runtime;
    memoDir_ = runtime_ / "quorval";
    memo_ = memoDir_ / "memo";
    fs::remove_all(memoDir_);
  }

  // The memo directory as the program makes it, holding a valid memo.
  void PlantValidMemo() {
    // The directory must not exist yet, or mkdir fails. A failed ASSERT leaves only this helper,
    // and the calling test goes on.
    ASSERT_EQ(mkdir(memoDir_.c_str(), 0700), 0);
    WriteFileText(memo_, AreaText(remembered));
  }

  fs::path runtime_, memoDir_, memo_;
};

TEST_F(CommAreaTest, WrittenAreaIsReadBackInTheNextRun) {
  WriteCommArea(remembered.data());
  EXPECT_EQ(ReadArea(), remembered);
  EXPECT_EQ(FileText(memo_), AreaText(remembered));
  struct stat status {};
  ASSERT_EQ(lstat(memoDir_.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);

  const Area next = AreaOf("QKnext          ");
  WriteCommArea(next.data());
  EXPECT_EQ(ReadArea(), next);
  // The temporary file of the atomic write is gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(memoDir_), fs::directory_iterator()), 1);
}

TEST_F(CommAreaTest, MissingMemoReadsAsZeros) { EXPECT_EQ(ReadArea(), zeros); }

TEST_F(CommAreaTest, MemoOfTheWrongSizeOrKindReadsAsZeros) {
  struct Case {
    const char* what;
    std::string content;
  };
  const Case cases[] = {
      {"empty", ""},
      {"15 bytes", AreaText(remembered).substr(0, 15)},
      {"17 bytes", AreaText(remembered) + "x"},
      {"4 KiB", std::string(4096, 'Q')},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    fs::remove_all(memoDir_);
    PlantValidMemo();
    // Overwrites a valid memo in a valid directory, so that only the content is at fault when
    // zeros come back.
    WriteFileText(memo_, test.content);
    EXPECT_EQ(ReadArea(), zeros);
  }

  fs::remove_all(memoDir_);
  ASSERT_EQ(mkdir(memoDir_.c_str(), 0700), 0);
  // Opening a FIFO for reading normally waits for a writer, and none comes here.
  ASSERT_EQ(mkfifo(memo_.c_str(), 0600), 0);  // must not block the read
  EXPECT_EQ(ReadArea(), zeros);
  fs::remove(memo_);
  ASSERT_EQ(mkdir(memo_.c_str(), 0700), 0);
  EXPECT_EQ(ReadArea(), zeros);
  WriteCommArea(remembered.data());  // cannot replace a directory: dropped
  EXPECT_TRUE(fs::is_directory(memo_));
  // The one entry is the directory named memo: no temporary file is left from the failed write.
  EXPECT_EQ(std::distance(fs::directory_iterator(memoDir_), fs::directory_iterator()), 1);
}

TEST_F(CommAreaTest, SymlinkPlantedAsTheMemoIsNeitherReadNorWrittenThrough) {
  const fs::path target = runtime_ / "someone-elses-file";
  WriteFileText(target, AreaText(remembered));
  ASSERT_EQ(mkdir(memoDir_.c_str(), 0700), 0);
  fs::create_symlink(target, memo_);

  EXPECT_EQ(ReadArea(), zeros);
  const Area next = AreaOf("QKnext          ");
  WriteCommArea(next.data());
  EXPECT_EQ(FileText(target), AreaText(remembered));
  // The write put a file in place of the link itself, which is why the target kept its bytes.
  EXPECT_FALSE(fs::is_symlink(memo_));
  EXPECT_EQ(ReadArea(), next);
  fs::remove(target);
}

TEST_F(CommAreaTest, DirectoryOpenToOthersIsNotUsed) {
  // Each mode gives the group or others some right. In 0701 it is only the right to pass through
  // the directory, and that is enough to refuse it.
  for (const mode_t mode : {0777, 0770, 0705, 0701}) {
    SCOPED_TRACE(mode);
    fs::remove_all(memoDir_);
    PlantValidMemo();
    // Set by chmod because the umask may take bits away from a mode given to mkdir.
    ASSERT_EQ(chmod(memoDir_.c_str(), mode), 0);
    EXPECT_EQ(ReadArea(), zeros);
    const Area next = AreaOf("QKnext          ");
    WriteCommArea(next.data());
    EXPECT_EQ(FileText(memo_), AreaText(remembered));
  }
}

TEST_F(CommAreaTest, DirectoryOwnedBySomeoneElseIsNotUsed) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a directory to another user needs root";
  PlantValidMemo();
  constexpr uid_t nobody = 65534;
  // The mode stays 0700, so the owner alone is the reason for the refusal.
  ASSERT_EQ(chown(memoDir_.c_str(), nobody, nobody), 0);
  EXPECT_EQ(ReadArea(), zeros);
  const Area next = AreaOf("QKnext          ");
  WriteCommArea(next.data());
  EXPECT_EQ(FileText(memo_), AreaText(remembered));
}

TEST_F(CommAreaTest, SymlinkPlantedAsTheDirectoryIsNotUsed) {
  const fs::path elsewhere = runtime_ / "elsewhere";
  ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
  WriteFileText(elsewhere / "memo", AreaText(remembered));
  fs::create_directory_symlink(elsewhere, memoDir_);
  EXPECT_EQ(ReadArea(), zeros);
  const Area next = AreaOf("QKnext          ");
  WriteCommArea(next.data());
  EXPECT_EQ(FileText(elsewhere / "memo"), AreaText(remembered));
  // Removes the link only. The directory it points to lies outside what SetUp clears, so the test
  // has to remove that as well.
  fs::remove(memoDir_);
  fs::remove_all(elsewhere);
}

TEST_F(CommAreaTest, WithoutARuntimeDirectoryTheMemoLivesInTheTemporaryDirectory) {
  const fs::path temporary = runtime_ / "tmp";
  // An unset, an empty and a relative value all count as no runtime directory.
  for (const char* runtime : {static_cast<const char*>(nullptr), "", "relative/run"}) {
    SCOPED_TRACE(runtime == nullptr ? "unset" : runtime);
    fs::remove_all(temporary);
    ASSERT_TRUE(fs::create_directory(temporary));
    const ScopedEnv noRuntime("XDG_RUNTIME_DIR", runtime);
    const ScopedEnv tmpdir("TMPDIR", temporary.c_str());
    EXPECT_EQ(ReadArea(), zeros);
    WriteCommArea(remembered.data());
    EXPECT_EQ(ReadArea(), remembered);
    EXPECT_EQ(FileText(temporary / ("quorval-" + std::to_string(geteuid())) / "memo"), AreaText(remembered));
  }
  EXPECT_FALSE(fs::exists(memo_));
  fs::remove_all(temporary);
}

}  // namespace
