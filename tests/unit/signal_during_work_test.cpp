// A terminating signal that arrives during work with no wait in it (the
// load, a search, an export) is acted on only in a wait, as the terminal
// device does: the wait that follows the work must come right after it, with
// the work done, and the program then ends keeping the search text.
//
// The program runs whole, from its own directory, which holds the viewer's
// fixture document.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "app/app.h"
#include "config/config.h"
#include "document/document.h"
#include "fake/fake_device.h"
#include "screen/screen.h"

namespace {

constexpr uint8_t KeyEnter = 13;
constexpr uint8_t ScanF5 = 63, ScanF7 = 65, ScanUp = 72, ScanEnd = 79;

// "СТРОКА 30" in CP866: only section 3.0 (contents row 31) has that line.
const std::string SearchedText = "\x91\x92\x90\x8E\x8A\x80 30";

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ScreenText() {
  std::string text;
  for (int row = 1; row <= ScreenRows; ++row) text += TextAt(row, 1, ScreenColumns) + "\n";
  return text;
}

std::string Memo() {
  uint8_t memo[CommAreaBytes];
  ReadCommArea(memo);
  return std::string(memo, memo + CommAreaBytes);
}

std::string MemoOf(const std::string& searchText) {
  return "QK" + searchText + std::string(CommAreaBytes - 2 - searchText.size(), ' ');
}

// The exit status; -1 when the program went on to wait for a key that never
// came, the signal not acted on.
int RunProgram() {
  try {
    return RunViewerUntilGone();
  } catch (const FakeScriptEnded&) {
    return -1;
  }
}

struct Work {
  const char* name;
  std::function<void()> arrange;  // the keys and the moment of the signal
  std::function<void()> check;    // the state in which the program ended
};

// One test: every run starts by deleting the export file of the program's
// directory, which the export writes.
TEST(SignalDuringWork, EndsTheProgramAtTheWaitRightAfterTheWorkWithTheWorkDone) {
  const Work works[] = {
      {"the load", [] { FakeSignalAtNextShow(SIGTERM); },
       [] {
         EXPECT_EQ(TocLines.size(), 39u);
         EXPECT_EQ(TextAt(1, 1, 23), "Policy Viewer: CONTENTS");
         EXPECT_EQ(FakeWaits(), 0);
         EXPECT_EQ(Memo(), MemoOf(""));
       }},
      {"a search",
       [] {
         FakeQueueKey(ExtKey(ScanF7));
         for (const char c : SearchedText) FakeQueueKey(CharKey(static_cast<uint8_t>(c)));
         FakeQueueKey(CharKey(KeyEnter));
         FakeSignalAfterLastKey(SIGTERM);
       },
       [] {
         // The found line's entry, 3.0, under the cursor at column 8.
         EXPECT_EQ(Cursor.row, 17);
         EXPECT_EQ(Cursor.column, 8);
         EXPECT_EQ(TextAt(17, 1, 3), "3.0");
         EXPECT_EQ(Memo(), MemoOf(SearchedText));
       }},
      {"an export",
       [] {
         // The last entry, up to 4.1, open it, export it.
         FakeQueueKey(ExtKey(ScanEnd));
         for (int up = 0; up < 5; ++up) FakeQueueKey(ExtKey(ScanUp));
         FakeQueueKey(CharKey(KeyEnter));
         FakeQueueKey(ExtKey(ScanF5));
         FakeSignalAfterLastKey(SIGTERM);
       },
       [] {
         EXPECT_EQ(ReadBytes(ProgramDir + "quorval.txt"),
                   ReadBytes(FIXTURE_DIR "/search/export-4.1-expected.txt"));
         EXPECT_EQ(FakePauses(), 1);
         EXPECT_NE(ScreenText().find("Writing the file"), std::string::npos) << ScreenText();
         EXPECT_EQ(Memo(), MemoOf(""));
       }},
  };
  for (const Work& work : works) {
    SCOPED_TRACE(work.name);
    FakeReset();
    // No marker: a memo after the run was written by it.
    const uint8_t unmarked[CommAreaBytes] = {};
    WriteCommArea(unmarked);
    work.arrange();
    EXPECT_EQ(RunProgram(), 128 + SIGTERM);
    work.check();
  }
  std::remove((ProgramDir + "quorval.txt").c_str());
  ProgramDir.clear();
}

}  // namespace
