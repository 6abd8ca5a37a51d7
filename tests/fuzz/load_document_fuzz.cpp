// The document loader on arbitrary bytes, then everything built from the
// loaded document: the contents list drawn at its start and at its end
// (its title rows are raw document lines), every section built with its
// frame title.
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

// The first screen of the contents, then its end; the browser leaves when
// the keys run out.
void BrowseContents() {
  FakeQueueKey(ExtKey(EndScanCode));
  ShowWindow("Policy Viewer: CONTENTS", FrameWindow);
  int16_t selection = 0;
  CommandCode command = 0;
  try {
    Browse(TocLines, ContentsMode, selection, command);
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
  BrowseContents();
  for (int16_t entry = FirstContentsEntry; entry <= TocEntryCount; ++entry) {
    SectionTitle(entry);
    BuildSection(entry, SectionLines);
  }
  return 0;
}
