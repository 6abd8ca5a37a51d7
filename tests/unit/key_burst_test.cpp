// Keys that a terminal's transport delivers together: every key of a burst
// acts, one after another, while the keys read while the program was busy
// (a long search, the export's pause) never do. The fake's reads carry
// their times, so that none of this sleeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/app.h"
#include "config/config.h"
#include "dialogs/dialogs.h"
#include "document/document.h"
#include "fake/fake_device.h"
#include "screen/screen.h"
#include "viewer/viewer.h"
#include "viewer_document_fixture.h"

namespace {

// "СТРОКА 1" in CP866 capitals: found on line 1 of 3.0 and, searching on
// from there, next on line 10.
const std::string Line1 = "\x91\x92\x90\x8E\x8A\x80 1";

std::vector<FakeInput> Letters(const std::string& text) {
  std::vector<FakeInput> inputs;
  for (const char c : text) inputs.push_back(CharKey(static_cast<uint8_t>(c)));
  return inputs;
}

class KeyBurstTest : public ViewerDocumentTest {
 protected:
  void SetUp() override {
    ViewerDocumentTest::SetUp();
    if (HasFatalFailure()) return;
    BuildSection(Entry30, SectionLines);
  }

  // Browses section 3.0 with the keys scripted until they run out; the
  // cursor rows at each wait for a key.
  std::vector<int> BrowseSection() {
    std::vector<int> rows;
    FakeOnWait([&rows] { rows.push_back(Cursor.row); });
    int16_t selection = Entry30;
    CommandCode command = 0;
    EXPECT_THROW(Browse(SectionLines, SectionMode, selection, command), FakeScriptEnded);
    return rows;
  }

  // Edits a field offered "hello" with the keys scripted; the text it gives.
  std::string Edit() {
    std::string text = "hello";
    CommandCode code = 0;
    EditLine(9, 9, 64, text, code);
    EXPECT_EQ(code, KeyEnter);
    return text;
  }
};

TEST_F(KeyBurstTest, FiveDownsOfOneReadMoveFiveLinesAndTheScreenIsShownAfterTheLast) {
  FakeQueueRead(std::vector<FakeInput>(5, ExtKey(KeyDown)));
  EXPECT_EQ(BrowseSection(), (std::vector<int>{2, 7}));
  EXPECT_EQ(FakeWaits(), 2);
}

TEST_F(KeyBurstTest, LettersOfOneReadAllComeIntoTheField) {
  FakeQueueRead(Letters("UTF-8"));
  FakeQueueKey(CharKey(KeyEnter));
  EXPECT_EQ(Edit(), "UTF-8");
  EXPECT_EQ(FakeWaits(), 2);
}

TEST_F(KeyBurstTest, APasteAndKeysOfOneReadComeIntoTheFieldInTheOrderTheyCame) {
  FakeQueueRead({FakePaste("abc"), CharKey('x')});
  FakeQueueKey(CharKey(KeyEnter));
  EXPECT_EQ(Edit(), "abcx");
  FakeQueueRead({CharKey('x'), FakePaste("abc"), CharKey(KeyEnter)});
  EXPECT_EQ(Edit(), "xabc");
}

TEST_F(KeyBurstTest, ABurstHoldsTheKeysReadWithin50MsOfItsFirstKeyNotOfTheKeyBefore) {
  // Each key keeps the program busy for 30 ms: the second is read 30 ms
  // after the first, the third 60 ms after it, though only 30 ms after the
  // second.
  FakeQueueRead({ExtKey(KeyDown)});
  FakeWorkAfterLastKey(30);
  FakeQueueReadAfter(30, {ExtKey(KeyUp)});
  FakeWorkAfterLastKey(30);
  FakeQueueReadAfter(30, {ExtKey(KeyPgDn)});
  CommandCode code = 0;
  WaitCommand(code);
  EXPECT_EQ(code, KeyDown);
  WaitCommand(code);
  EXPECT_EQ(code, KeyUp);
  EXPECT_THROW(WaitCommand(code), FakeScriptEnded) << "PgDn was typed ahead";
}

TEST_F(KeyBurstTest, AKeyOfTheBurstOfF5ActsAfterTheExportOneReadDuringItsPauseNever) {
  struct Case {
    const char* what;
    std::function<void()> script;
    std::vector<int> rows;  // the cursor's, before and after
  };
  const Case cases[] = {
      {"Down read with F5", [] { FakeQueueRead({ExtKey(KeyF5), ExtKey(KeyDown)}); }, {2, 3}},
      {"Down read with F5, Up 20 ms later, during the pause",
       [] {
         FakeQueueRead({ExtKey(KeyF5), ExtKey(KeyDown)});
         FakeQueueReadAfter(20, {ExtKey(KeyUp)});
       },
       {2, 3}},
      {"Down 5 ms after F5, while the export writes, read at the pause",
       [] {
         FakeQueueRead({ExtKey(KeyF5)});
         FakeWorkAfterLastKey(10);
         FakeQueueReadAfter(5, {ExtKey(KeyDown)});
       },
       {2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeReset();
    std::filesystem::remove(ProgramDir + "quorval.txt");
    BrowseState = BrowsePosition{0, 0, 0, 0};
    c.script();
    EXPECT_EQ(BrowseSection(), c.rows);
    EXPECT_EQ(FakePauses(), 1);
    EXPECT_TRUE(std::filesystem::exists(ProgramDir + "quorval.txt"));
  }
}

TEST_F(KeyBurstTest, AKeyReadAfterASlowSearchNeverActsOneReadDuringTheWaitAfterItDoes) {
  struct Case {
    const char* what;
    int searchMs;  // how long the search keeps the program busy
    int downMs;    // when Down comes, after the Enter that starts the search
    bool acts;
  };
  const Case cases[] = {
      {"Down pressed 60 ms into a search of 2 s", 2000, 60, false},
      {"Down 60 ms after Enter, the search done at once", 0, 60, true},
      {"Down read 40 ms after Enter, at the end of the search", 40, 30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeReset();
    BrowseState = BrowsePosition{0, 0, 0, 0};
    SearchText = Line1;
    FakeQueueKey(ExtKey(KeyF7));
    FakeQueueKey(CharKey(KeyEnter));
    FakeWorkAfterLastKey(c.searchMs);
    FakeQueueReadAfter(c.downMs, {ExtKey(KeyDown)});
    const std::vector<int> rows = BrowseSection();
    // Line 10 found: the text from line 8 on, the cursor on row 4.
    EXPECT_EQ(BrowseState.top, 8);
    EXPECT_EQ(rows.back(), c.acts ? 5 : 4);
  }
}

}  // namespace
