// The document loader on arbitrary bytes, then everything built from the
// loaded document: the contents list shown and every section opened, each
// drawn at its start and at its end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/app.h"
#include "config/config.h"
#include "document/document.h"
#include "fake/fake_device.h"
#include "fuzz_directory.h"
#include "viewer/viewer.h"

namespace {

const std::string DocumentName = "k73qv.txt";
constexpr uint8_t EndScanCode = 79;
constexpr uint8_t EnterCharacter = 13;

// One screen of the list as the browser first shows it, then its end; the
// browser leaves when the keys run out.
void BrowseStartAndEnd(LineList& lines, int16_t mode, int16_t& selection) {
  FakeQueueKey(ExtKey(EndScanCode));
  CommandCode command = 0;
  try {
    Browse(lines, mode, selection, command);
  } catch (const FakeScriptEnded&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzFile(DocumentName, data, size);
  FakeReset();
  ProgramDir = FuzzDirectory();
  BrowseState = BrowsePosition{0, 0, 0, 0};
  // A failed load shows its error box, which waits for a key, then ends.
  FakeQueueKey(CharKey(EnterCharacter));
  try {
    LoadDocument(DocLines, DocumentName);
  } catch (const FakeProgramEnded&) {
    return 0;
  }
  FakeReset();

  ShowWindow("Policy Viewer: CONTENTS", FrameWindow);
  int16_t selection = 0;
  BrowseStartAndEnd(TocLines, ContentsMode, selection);
  for (int16_t entry = FirstContentsEntry; entry <= TocEntryCount; ++entry) {
    BrowseState = BrowsePosition{0, 0, 0, 0};
    ShowWindow(SectionTitle(entry), FrameWindow);
    BuildSection(entry, SectionLines);
    BrowseStartAndEnd(SectionLines, SectionMode, entry);
  }
  return 0;
}
