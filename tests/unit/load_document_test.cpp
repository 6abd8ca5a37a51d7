/*
 * Checks what the user sees when LoadDocument fails or succeeds, and which file name the boxes
 * show. Each load test points ProgramDir at a scratch directory, so a load finds just what the
 * test put there. A failed load ends the program, which the fake device turns into the
 * FakeProgramEnded exception.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "config/config.h"
#include "dialogs/dialogs.h"
#include "document/document.h"
#include "fake/fake_device.h"
#include "scratch_directory.h"
#include "screen/screen.h"

namespace {

class LoadDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeReset();
    ProgramDir = directory.Prefix();
  }
  void TearDown() override { ProgramDir.clear(); }

  ScratchDirectory directory;
};

TEST_F(LoadDocumentTest, FailedLoadShowsTheErrorBoxThenTheExitScreen) {
  // The error box waits for a key, so one must be queued before the load.
  FakeQueueKey(CharKey(KeyEnter));
  std::string title, line1, line2;
  // The box has to be read during the wait, because the exit screen checked later is drawn after
  // it.
  FakeOnWait([&] {
    title = TextAt(11, 38, 43);
    line1 = TextAt(12, 31, 49);
    line2 = TextAt(13, 37, 45);
  });
  // Starts at a value other than 0, so a load that simply returns fails the test.
  int status = -1;
  try {
    LoadDocument(DocLines, "k73qv.txt");
  } catch (const FakeProgramEnded& end) {
    status = end.status;
  }
  EXPECT_EQ(status, 0);
  EXPECT_EQ(title, " Load ");
  EXPECT_EQ(line1, "Can't read the file");
  EXPECT_EQ(line2, "k73qv.txt");
  EXPECT_EQ(TextAt(1, 5, 41), TitleLine);
  uint8_t memo[CommAreaBytes];
  ReadCommArea(memo);
  EXPECT_EQ(std::string(memo, memo + 2), "QK");
}

TEST_F(LoadDocumentTest, LoadedDocumentReturnsWithoutABox) {
  directory.CopyIn(std::string(FIXTURE_DIR) + "/viewer/k73qv.txt", "k73qv.txt");
  LoadDocument(DocLines, "k73qv.txt");
  // A box would have waited for a key, so no waits means no box.
  EXPECT_EQ(FakeWaits(), 0);
  EXPECT_EQ(TocLines.size(), 39u);
  EXPECT_EQ(RecordText(TocLines[31]).substr(0, 4), "3.0.");
}

// A name ends at the system's separators: "/", and on Windows "\\" too.
TEST(ShownFileNameTest, TheBoxesNameTheLastComponent) {
  struct Case {
    std::string path, shown;
  };
  // A trailing separator is passed over, a lone "/" stays, and 74 characters are cut to the first
  // 60.
  std::vector<Case> cases = {
      {"policy.txt", "policy.txt"},
      {"docs/r97/policy.txt", "policy.txt"},
      {"docs/r97/", "r97"},
      {"/", "/"},
      {std::string(70, 'x') + ".txt", std::string(60, 'x')},
  };
  if (std::string_view(DirectorySeparators).find('\\') != std::string_view::npos)
    cases.insert(cases.end(), {{"C:\\docs\\policy.txt", "policy.txt"},
                               {"C:\\docs/r97\\", "r97"},
                               {"\\\\server\\share\\policy.txt", "policy.txt"}});
  for (const Case& c : cases) EXPECT_EQ(ShownFileName(c.path), c.shown) << c.path;
}

}  // namespace
