// The document loader on arbitrary bytes, then everything built from the
// loaded document: the contents list drawn at its start and at its end
// (its title rows are raw document lines), every section built with its
// frame title; and the check of the same file, which must agree with the
// load.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/document_check.h"
#include "config/config.h"
#include "dialogs/dialogs.h"
#include "document/document.h"
#include "fake/fake_device.h"
#include "fuzz_directory.h"
#include "viewer/viewer.h"

namespace {

constexpr uint8_t EndScanCode = 79;
constexpr uint8_t EnterCharacter = 13;

// The section builder relies on this: each entry's heading lies in the
// document, below the one before.
bool EntriesInOrder() {
  if (TocLineNo.size() != TocLines.size()) return false;
  int16_t previous = 0;
  for (int16_t entry = FirstContentsEntry; entry < static_cast<int16_t>(TocLines.size()); ++entry) {
    const int16_t lineNo = TocLineNo[static_cast<std::size_t>(entry)];
    if (lineNo <= previous || static_cast<std::size_t>(lineNo) >= DocLines.size()) return false;
    previous = lineNo;
  }
  return true;
}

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

// The check reads the file with the loader: what it passes loads, and what
// does not load it refuses. It refuses some that load as well: those in
// UTF-8, and those of which nothing opens.
void CheckAgrees(bool loads) {
  std::vector<std::string> report;
  const int status = CheckDocument(ProgramDir + DocumentName, report);
  if (status == 0 ? !loads : status != 1) std::abort();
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
    CheckAgrees(false);
    return 0;
  }
  if (!EntriesInOrder()) std::abort();
  FakeReset();
  BrowseContents();
  for (int16_t entry = FirstContentsEntry; entry < static_cast<int16_t>(TocLines.size()); ++entry) {
    SectionTitle(entry);
    BuildSection(entry, SectionLines);
  }
  CheckAgrees(true);
  return 0;
}
