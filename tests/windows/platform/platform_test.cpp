// The platform's own files on Windows: names between UTF-8 and UTF-16, the
// program's directory, the existence test, the memo, free memory and the
// read and write loops.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "config/config.h"
#include "screen/device.h"
#include "screen/screen.h"
#include "screen/wide_text.h"
#include "unit/memo_areas.h"
#include "unit/under_wine.h"

namespace {

namespace fs = std::filesystem;

// Tests the Windows platform layer against the real system: name conversion, the program's
// directory, file checks, reading and writing, free memory, and the memo that carries a 16-byte
// area from one run to the next. The file and memo tests work below the directory that
// LOCALAPPDATA names, and their fixtures clear their own part of it before each test. The memo
// tests write with WriteCommArea, read back with ReadArea, and forge memo files by joining an
// area's text with StartBytes.
std::wstring Environment(const wchar_t* name) {
  wchar_t value[1024];
  const DWORD length = GetEnvironmentVariableW(name, value, 1024);
  // The call returns 0 for an unset variable, and the size needed when the buffer is too small.
  // Both give an empty string here, so an unset variable and an empty one look alike to the
  // caller.
  return length > 0 && length < 1024 ? std::wstring(value, length) : L"";
}

std::string FileText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Replaces the whole file. The stream closes at the end of the statement, so the text is on disk
// before the next call reads it.
void WriteFileText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(WideText, NamesGoBetweenUtf8AndUtf16Whole) {
  const std::wstring russian = L"C:\\Политика\\k73qv.txt";
  EXPECT_EQ(Utf8OfWide(russian), "C:\\\xD0\x9F\xD0\xBE\xD0\xBB\xD0\xB8\xD1\x82\xD0\xB8\xD0\xBA\xD0\xB0\\k73qv.txt");
  EXPECT_EQ(WideOfUtf8(Utf8OfWide(russian)), russian);
  // A character beyond U+FFFF takes two UTF-16 units but one UTF-8 sequence: D83D DE00 must become
  // the four bytes F0 9F 98 80, not three bytes for each half.
  const std::wstring beyondThePlane = L"\xD83D\xDE00.txt";  // U+1F600
  EXPECT_EQ(Utf8OfWide(beyondThePlane), "\xF0\x9F\x98\x80.txt");
  EXPECT_EQ(WideOfUtf8("\xF0\x9F\x98\x80.txt"), beyondThePlane);
  // A surrogate without its pair, which a Windows name may hold, comes back.
  const std::wstring unpaired = L"a\xD800z\xDC00";
  // Only the round trip is checked, not the bytes in between: the lone halves D800 and DC00 must
  // not be replaced by U+FFFD on the way.
  EXPECT_EQ(WideOfUtf8(Utf8OfWide(unpaired)), unpaired);
  // Bytes that are no UTF-8.
  EXPECT_EQ(WideOfUtf8("a\xFF" "b\xC3"), L"a\xFFFD" L"b\xFFFD");
  // Each of the two bytes gives its own U+FFFD, and no "/" may come out, which would add a
  // separator to the name.
  EXPECT_EQ(WideOfUtf8("\xC0\xAF"), L"\xFFFD\xFFFD");  // an overlong "/"
}

TEST(ProgramDirectory, TheProgramsPathIsItsOwnInUtf8) {
  std::string path;
  GetProgramPath(path);
  wchar_t own[4096];
  const DWORD length = GetModuleFileNameW(nullptr, own, 4096);
  ASSERT_GT(length, 0u);
  EXPECT_EQ(path, Utf8OfWide(std::wstring(own, length)));
  // The directory keeps its last backslash, so a file name can be added directly. This holds only
  // while the test program is not itself below a directory whose name ends in QDE, for which the
  // result is empty.
  EXPECT_EQ(ProgramDirFor(path), path.substr(0, path.rfind('\\') + 1));
}

TEST(ProgramDirectory, DirectoriesEndAtEitherSeparatorAndTheMarkerCountsOnEither) {
  struct Case {
    const char* path;
    const char* directory;
  };
  // A directory whose name ends in QDE, at any depth and with either separator, gives an empty
  // result, as a bare file name does. Build-QDE counts, but SQDEMO and QDE-build do not, since
  // there the letters are not followed by a separator.
  const Case cases[] = {
      {"C:\\Program Files\\quorval\\quorval.exe", "C:\\Program Files\\quorval\\"},
      {"Z:\\home\\user\\quorval.exe", "Z:\\home\\user\\"},
      {"C:/tools/quorval.exe", "C:/tools/"},
      {"C:\\mixed/dir\\quorval.exe", "C:\\mixed/dir\\"},
      {"\\\\server\\share\\quorval.exe", "\\\\server\\share\\"},
      {"\\\\?\\C:\\long\\quorval.exe", "\\\\?\\C:\\long\\"},
      {"quorval.exe", ""},
      {"C:\\QDE\\quorval.exe", ""},
      {"C:\\src\\build-QDE\\quorval.exe", ""},
      {"C:/src/QDE/bin/quorval.exe", ""},
      {"C:\\SQDEMO\\quorval.exe", "C:\\SQDEMO\\"},
      {"C:\\src\\QDE-build\\quorval.exe", "C:\\src\\QDE-build\\"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.path);
    EXPECT_EQ(ProgramDirFor(test.path), test.directory);
  }
}

// Gives each test an empty directory with a Cyrillic letter in its name, so that every path used
// here also passes through the UTF-8 conversion.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = fs::path(Environment(L"LOCALAPPDATA")) / L"files-Ф";
    // Clears what an interrupted run may have left; remove_all accepts a directory that is not
    // there.
    fs::remove_all(directory_);
    fs::create_directories(directory_);
  }
  void TearDown() override { fs::remove_all(directory_); }

  std::string Utf8(const fs::path& path) { return Utf8OfWide(path.wstring()); }

  fs::path directory_;
};

TEST_F(FilesTest, AFileExistsWhenItIsAnOrdinaryFileOnDisk) {
  WriteFileText(directory_ / L"k73qv.txt", "x");
  WriteFileText(directory_ / L"политика.txt", "x");
  fs::create_directory(directory_ / L"folder.txt");
  EXPECT_TRUE(FileExists(Utf8(directory_ / L"k73qv.txt")));
  EXPECT_TRUE(FileExists(Utf8(directory_ / L"политика.txt")));
  EXPECT_FALSE(FileExists(Utf8(directory_ / L"folder.txt")));
  EXPECT_FALSE(FileExists(Utf8(directory_ / L"missing.txt")));
  // NUL names a device even after a directory, so it must not count as a file.
  EXPECT_FALSE(FileExists(Utf8(directory_ / L"NUL")));
}

TEST_F(FilesTest, TheLoopsMoveEveryByteUnchanged) {
  // What the text mode would change: CR LF to LF, the end at Ctrl-Z.
  const std::string bytes = std::string("a\r\nb\x1A" "c\r\n\0d", 9) + std::string(100000, 'x');
  const std::wstring path = (directory_ / L"bytes.bin").wstring();
  // The descriptor is opened in binary mode, as the C runtime would otherwise translate line ends
  // below WriteAll.
  int descriptor = _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
  ASSERT_GE(descriptor, 0);
  EXPECT_TRUE(WriteAll(descriptor, bytes.data(), bytes.size()));
  _close(descriptor);
  EXPECT_EQ(FileText(path), bytes);

  descriptor = _wopen(path.c_str(), _O_RDONLY | _O_BINARY);
  ASSERT_GE(descriptor, 0);
  // Ten bytes more than the file holds, so ReadAll meets the end of the file before the buffer is
  // full. That still counts as success, and count tells how much arrived.
  std::string back(bytes.size() + 10, '\0');
  std::size_t count = 0;
  EXPECT_TRUE(ReadAll(descriptor, back.data(), back.size(), count));
  _close(descriptor);
  EXPECT_EQ(back.substr(0, count), bytes);
}

TEST(SystemMemory, FreeMemoryIsPositiveAndNoMoreThanTheMachineHas) {
  MEMORYSTATUSEX status{};
  // GlobalMemoryStatusEx fails unless the structure's size is filled in first.
  status.dwLength = sizeof status;
  ASSERT_TRUE(GlobalMemoryStatusEx(&status));
  const uint64_t bytes = SystemFreeMemory();
  // Free memory changes all the time, so only its bounds can be checked.
  EXPECT_GT(bytes, 0u);
  EXPECT_LE(bytes, status.ullTotalPhys);
}

// When the machine started, in 100 ns units since 1601, as 8 bytes.
std::string StartBytes(int64_t shiftSeconds) {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  // The tick count is in milliseconds and the file time in units of 100 ns, hence the factor
  // 10000. The two clocks are read one after the other, so results of separate calls may differ a
  // little.
  uint64_t start = ((static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime) -
                   GetTickCount64() * 10000;
  // A second is 10,000,000 units. The sum is done signed because the shift may be negative: -3600
  // moves the start back by an hour.
  start = static_cast<uint64_t>(static_cast<int64_t>(start) + shiftSeconds * 10000000);
  std::string bytes;
  // The lowest byte comes first, as the memo file stores it.
  for (int i = 0; i < 8; ++i, start >>= 8) bytes += static_cast<char>(start & 0xFF);
  return bytes;
}

// Deletes the whole quorval directory under LOCALAPPDATA before each test, so a test starts
// without a memo. Those that forge one have to create the directory first.
class CommAreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    memoDir_ = fs::path(Environment(L"LOCALAPPDATA")) / L"quorval";
    memo_ = memoDir_ / L"memo";
    fs::remove_all(memoDir_);
  }

  fs::path memoDir_, memo_;
};

TEST_F(CommAreaTest, WrittenAreaIsReadBackInTheNextRunWithTheMachinesStart) {
  // Without a memo the area reads as zeros, not as an error.
  EXPECT_EQ(ReadArea(), zeros);
  WriteCommArea(remembered.data());
  EXPECT_EQ(ReadArea(), remembered);
  const std::string file = FileText(memo_);
  // 16 bytes of the area and 8 of the machine's start make 24.
  ASSERT_EQ(file.size(), 24u);
  EXPECT_EQ(file.substr(0, 16), AreaText(remembered));

  const Area next = AreaOf("QKnext          ");
  WriteCommArea(next.data());
  EXPECT_EQ(ReadArea(), next);
  // Replaced in one step: the temporary file is gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(memoDir_), fs::directory_iterator()), 1);
}

TEST_F(CommAreaTest, AMemoFromAnEarlierStartOfTheMachineReadsAsZeros) {
  fs::create_directory(memoDir_);
  // The area itself is valid and only the start differs, an hour too early here and a day too late
  // below, so the zeros can come only from the start. The shift of 0 at the end shows that such a
  // forged memo is otherwise accepted.
  WriteFileText(memo_, AreaText(remembered) + StartBytes(-3600));
  EXPECT_EQ(ReadArea(), zeros);
  WriteFileText(memo_, AreaText(remembered) + StartBytes(+86400));
  EXPECT_EQ(ReadArea(), zeros);
  WriteFileText(memo_, AreaText(remembered) + StartBytes(0));
  EXPECT_EQ(ReadArea(), remembered);
}

TEST_F(CommAreaTest, AMemoOfTheWrongSizeOrKindReadsAsZeros) {
  fs::create_directory(memoDir_);
  // Lengths 0, 16 and 25, around the right one of 24. The last holds a full valid memo and one
  // byte more, so reading just the first 24 bytes would wrongly accept it.
  for (const std::string& content : {std::string(), AreaText(remembered), AreaText(remembered) + StartBytes(0) + "x"}) {
    WriteFileText(memo_, content);
    EXPECT_EQ(ReadArea(), zeros) << content.size() << " bytes";
  }
  fs::remove(memo_);
  fs::create_directory(memo_);
  EXPECT_EQ(ReadArea(), zeros);
  WriteCommArea(remembered.data());  // cannot replace a directory: dropped
  EXPECT_TRUE(fs::is_directory(memo_));
  // The directory called memo is the only entry, so the failed write has also taken its temporary
  // file away.
  EXPECT_EQ(std::distance(fs::directory_iterator(memoDir_), fs::directory_iterator()), 1);
}

TEST_F(CommAreaTest, AStaleTemporaryFileIsNeitherWrittenNorRemoved) {
  fs::create_directory(memoDir_);
  // The name has the form of the writer's own temporary files, with this process's number in it.
  // The write must still succeed, so it has to pass over a name that is taken.
  const fs::path stale = memoDir_ / (L"memo." + std::to_wstring(GetCurrentProcessId()) + L".0");
  WriteFileText(stale, "someone's");
  WriteCommArea(remembered.data());
  EXPECT_EQ(ReadArea(), remembered);
  EXPECT_EQ(FileText(stale), "someone's");
}

TEST_F(CommAreaTest, WithoutLocalAppDataTheMemoLivesInTheTemporaryDirectory) {
  // The variables belong to the whole process, so both are saved here and put back below, or later
  // tests would look for their files in the wrong place.
  const std::wstring saved = Environment(L"LOCALAPPDATA");
  const fs::path temporary = fs::path(saved) / L"tmp";
  fs::create_directory(temporary);
  const std::wstring savedTemp = Environment(L"TMP");
  // Windows looks at TMP first when asked for the temporary directory.
  ASSERT_TRUE(SetEnvironmentVariableW(L"TMP", (temporary.wstring() + L"\\").c_str()));
  // A null value removes the variable; a relative path must be treated as if it were not set. The
  // cast gives both entries of the list one type.
  for (const wchar_t* value : {static_cast<const wchar_t*>(nullptr), L"relative\\dir"}) {
    SetEnvironmentVariableW(L"LOCALAPPDATA", value);
    WriteCommArea(remembered.data());
    EXPECT_EQ(ReadArea(), remembered);
    EXPECT_EQ(FileText(temporary / L"quorval" / L"memo").substr(0, 16), AreaText(remembered));
  }
  SetEnvironmentVariableW(L"LOCALAPPDATA", saved.c_str());
  // An empty saved value is put back by removing the variable, since Environment does not tell
  // empty from unset.
  SetEnvironmentVariableW(L"TMP", savedTemp.empty() ? nullptr : savedTemp.c_str());
  // Neither write may have reached the usual place.
  EXPECT_FALSE(fs::exists(memo_));
  fs::remove_all(temporary);
}

TEST_F(CommAreaTest, AMemoPlantedAsALinkIsNeitherReadNorWrittenThrough) {
  // Wine follows a link where Windows opens the link itself, and makes no
  // links of its own: this needs Windows.
  if (UnderWine()) GTEST_SKIP() << "links behave as on Linux under wine";
  fs::create_directory(memoDir_);
  const fs::path target = memoDir_.parent_path() / L"someone-elses-file";
  // The target is a valid memo, so a read that followed the link would return the remembered area.
  // Zeros show that it did not.
  WriteFileText(target, AreaText(remembered) + StartBytes(0));
  std::error_code error;
  fs::create_symlink(target, memo_, error);
  if (error) GTEST_SKIP() << "making a link needs the right to: " << error.message();
  EXPECT_EQ(ReadArea(), zeros);
  const Area next = AreaOf("QKnext          ");
  WriteCommArea(next.data());
  EXPECT_EQ(FileText(target).substr(0, 16), AreaText(remembered));
  // The write replaces the link itself with an ordinary file, which then reads back, and the
  // target keeps its old area.
  EXPECT_FALSE(fs::is_symlink(memo_));
  EXPECT_EQ(ReadArea(), next);
  // The target lies outside memoDir_, so SetUp would not clear it away.
  fs::remove(target);
}

}  // namespace
