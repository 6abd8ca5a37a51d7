// Gives the test process a runtime directory of its own, so that no test
// reads or overwrites the user's real memo; removed when the tests end.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class RuntimeDirectoryEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern = std::string(temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp") +
                          "/quorval-test-XXXXXX";
    // mkdtemp makes the directory with mode 0700.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "cannot make a runtime directory for the tests";
    directory_ = pattern;
    ASSERT_EQ(setenv("XDG_RUNTIME_DIR", directory_.c_str(), 1), 0);
  }

  void TearDown() override {
    if (directory_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

 private:
  std::string directory_;
};

const auto* const runtimeDirectory = ::testing::AddGlobalTestEnvironment(new RuntimeDirectoryEnvironment);

}  // namespace
