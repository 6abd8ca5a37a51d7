// Gives the test process a local application data directory of its own, so
// that no test reads or overwrites the user's real memo; removed when the
// tests end.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class LocalAppDataEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    wchar_t temporary[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temporary);
    ASSERT_GT(length, 0u);
    for (unsigned attempt = 0; directory_.empty() && attempt < 100; ++attempt) {
      const std::wstring path = std::wstring(temporary, length) + L"quorval-test-" +
                                std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(attempt);
      if (CreateDirectoryW(path.c_str(), nullptr)) directory_ = path;
    }
    ASSERT_FALSE(directory_.empty()) << "cannot make a local application data directory for the tests";
    ASSERT_TRUE(SetEnvironmentVariableW(L"LOCALAPPDATA", directory_.c_str()));
  }

  void TearDown() override {
    if (directory_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

 private:
  std::wstring directory_;
};

const auto* const localAppData = ::testing::AddGlobalTestEnvironment(new LocalAppDataEnvironment);

}  // namespace
