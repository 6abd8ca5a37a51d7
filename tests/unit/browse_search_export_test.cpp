/*
 * Drives the browser with scripted keys to check its search and its export of a section to a text
 * file. A callback on the fake device stores the browse position, the cursor and the screen each
 * time the browser waits for a key. When the keys run out the fake throws, which ends the browse,
 * and the test then compares the pictures, the screen memory and the bytes of the export file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

// The viewer's fixture document: contents rows 11 to 38; 3.0 (Entry30) has
// 30 lines, 4.1 (row 33) two lines.
constexpr int16_t Entry41 = 33;

// "СТРОКА" in CP866 capitals.
const std::string Line = "\x91\x92\x90\x8E\x8A\x80";

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Screen() { return std::string(ScreenMemory, ScreenMemory + ScreenBytes); }

// What the browser showed while it waited for a key.
struct Picture {
  BrowsePosition position;
  int16_t cursorRow, cursorColumn;
  std::string screen;
};

class BrowseSearchExportTest : public ViewerDocumentTest {
 protected:
  // Browses with the keys given until they run out; pictures[k] shows the
  // browser after k keys.
  bool BrowseWith(int16_t mode, int16_t entry, const std::vector<PcKey>& keys) {
    LineList& lines = mode == ContentsMode ? TocLines : SectionLines;
    // BuildSection fills SectionLines for the entry, so it must run before Browse gets that list;
    // the contents list is used as it stands.
    if (mode == SectionMode) BuildSection(entry, SectionLines);
    for (const PcKey& key : keys) FakeQueueKey(key);
    pictures.clear();
    FakeOnWait([this] {
      pictures.push_back({BrowseState, Cursor.row, Cursor.column, Screen()});
    });
    CommandCode command = 0;
    // False means that the keys ran out while the browser still waited, true that a key made
    // Browse return by itself.
    try {
      Browse(lines, mode, entry, command);
    } catch (const FakeScriptEnded&) {
      return false;
    }
    return true;
  }

  std::string ExportFile() const { return directory.Prefix() + "quorval.txt"; }

  std::vector<Picture> pictures;
};

std::vector<PcKey> Typed(const std::string& text) {
  std::vector<PcKey> keys;
  for (char c : text) keys.push_back(CharKey(static_cast<uint8_t>(c)));
  return keys;
}

std::vector<PcKey> SearchKeys(const std::string& text) {
  std::vector<PcKey> keys = {ExtKey(KeyF7)};
  for (const PcKey& key : Typed(text)) keys.push_back(key);
  keys.push_back(CharKey(KeyEnter));
  return keys;
}

TEST_F(BrowseSearchExportTest, F7InASectionMovesToTheMatchAndRedrawsTheText) {
  // Line 17 of 30 lies in the last 22: the last page, the cursor on it.
  EXPECT_FALSE(BrowseWith(SectionMode, Entry30, SearchKeys(Line + " 17")));
  const Picture& found = pictures.back();
  EXPECT_EQ(found.position.top, 8);
  EXPECT_EQ(found.position.bottom, 30);
  EXPECT_EQ(found.cursorRow, 11);
  EXPECT_EQ(found.cursorColumn, 20);
  // The search was typed in capitals and the text found is in small letters, so the match ignores
  // case for CP866 letters too.
  EXPECT_EQ(TextAt(11, 20, 28), "\xE1\xE2\xE0\xAE\xAA\xA0 17");
  EXPECT_EQ(TextAt(2, 26, 28), " 8.");
}

TEST_F(BrowseSearchExportTest, F7InASectionThatFindsNothingLeavesPositionAndScreen) {
  std::vector<PcKey> keys = {ExtKey(KeyDown)};
  for (const PcKey& key : SearchKeys("absent")) keys.push_back(key);
  keys.push_back(CharKey(KeyEnter));  // closes the error box
  EXPECT_FALSE(BrowseWith(SectionMode, Entry30, keys));
  // Taken after Down and before F7: the cursor has left its starting row, so a search that reset
  // the position would show.
  const Picture& before = pictures[1];
  const Picture& after = pictures.back();
  EXPECT_EQ(after.position.top, before.position.top);
  EXPECT_EQ(after.position.row, before.position.row);
  EXPECT_EQ(after.position.col, before.position.col);
  EXPECT_EQ(after.screen, before.screen);
}

TEST_F(BrowseSearchExportTest, F7InTheContentsFindsSectionTextAndLandsOnItsEntryAtColumn8) {
  // Only section 3.0 has a line 30.
  EXPECT_FALSE(BrowseWith(ContentsMode, 0, SearchKeys(Line + " 30")));
  const Picture& found = pictures.back();
  // Screen row 2 shows record top, so the record under the cursor is top + row - 2, here 16 + 17 -
  // 2 = 31.
  EXPECT_EQ(found.position.top + found.position.row - 2, Entry30);
  EXPECT_EQ(found.position.top, 16);
  EXPECT_EQ(found.cursorRow, 17);
  EXPECT_EQ(found.cursorColumn, 8);
  EXPECT_EQ(TextAt(17, 1, 3), "3.0");
  EXPECT_EQ(AttrAt(17, 1), ColourSet.markAttr);
}

TEST_F(BrowseSearchExportTest, F5AndItsLetterAndAltKeysEachAppendTheBlockOfTheSection) {
  // 0x96 and 0xE6 are, in CP866, the capital and the small Cyrillic letter on the W key of a
  // Russian keyboard.
  const std::vector<PcKey> keys = {ExtKey(KeyF5), CharKey('W'),  CharKey('w'),
                                   CharKey(0x96),  CharKey(0xE6), ExtKey(KeyAltW)};
  EXPECT_FALSE(BrowseWith(SectionMode, Entry41, keys));
  // One picture at the start and one per key: the pause of the export does not count as a wait of
  // the browser.
  ASSERT_EQ(pictures.size(), keys.size() + 1);
  // The export puts the screen back itself, the browser does not redraw.
  for (std::size_t k = 1; k < pictures.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(pictures[k].screen, pictures[0].screen);
    EXPECT_EQ(pictures[k].cursorRow, 2);
  }

  std::string block = "\r\n";
  // The lists count their lines from 1, so index 0 is left out here and in the section loop below.
  for (std::size_t line = 1; line <= 6; ++line)
    block += TrimTrailingBlanks(RecordText(DocLines[line])) + "\r\n";
  // The heading "4.1 Нарушение вида 1" in capitals, every Н a Latin H.
  block += "\r\n[...]\r\n\r\n4.1 H\x80\x90\x93\x98\x85H\x88\x85 \x82\x88\x84\x80 1\r\n";
  for (std::size_t line = 1; line < SectionLines.size(); ++line)
    block += TrimTrailingBlanks(RecordText(SectionLines[line])) + "\r\n";
  block += "\r\n[...]\r\n\r\n";
  std::string expected;
  for (std::size_t k = 0; k < keys.size(); ++k) expected += block;
  EXPECT_EQ(ReadBytes(ExportFile()), expected);
  EXPECT_EQ(FakePauses(), static_cast<int>(keys.size()));
}

TEST_F(BrowseSearchExportTest, AKeyThatEndsTheExportPauseIsNotABrowserCommand) {
  // F5 is queued before BrowseWith adds Down, so the browser reads it first. Esc is queued for the
  // pause alone; if the browser got it, Browse would return and BrowseWith would give true.
  FakeQueueKey(ExtKey(KeyF5));
  FakeQueuePauseKey(CharKey(KeyEsc));
  EXPECT_FALSE(BrowseWith(SectionMode, Entry30, {ExtKey(KeyDown)}));
  EXPECT_EQ(FakePauses(), 1);
  EXPECT_EQ(pictures.back().cursorRow, 3);
}

TEST_F(BrowseSearchExportTest, F5InTheContentsDoesNothing) {
  EXPECT_FALSE(BrowseWith(ContentsMode, 0, {ExtKey(KeyF5), CharKey('w'), ExtKey(KeyAltW)}));
  EXPECT_FALSE(std::filesystem::exists(ExportFile()));
  EXPECT_EQ(FakePauses(), 0);
  for (const Picture& picture : pictures) EXPECT_EQ(picture.screen, pictures[0].screen);
}

}  // namespace
