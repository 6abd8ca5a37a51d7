// Start-up and the main loop, which alternates between the contents list and
// one open section until the user leaves from the contents.
#include <cerrno>
#include <cstring>
#include <string>

#include "app/app.h"
#include "config/config.h"
#include "dialogs/dialogs.h"
#include "document/document.h"
#include "export/export.h"
#include "screen/screen.h"
#include "viewer/viewer.h"

namespace {

constexpr std::size_t CutTitleLength = 68;

void CreateSharedData() {
  const LineRecord blank = ToRecord("");
  DocLines.assign(2, blank);
  TocLines.assign(2, blank);
  TocLineNo.assign(2, 0);
  SectionLines.assign(2, blank);
  ColourSet = DefaultColours;
  BrowseState = BrowsePosition{0, 0, 0, 0};
}

// The export file only ever holds the sections copied during this run.
// Whatever stands at its name goes, a link as a link (its target stays),
// so that no export is written through something planted there; only a
// directory cannot be removed, and stops the start as a file would that
// cannot be deleted.
void RemoveOldExport() {
  const std::string path = ProgramDir + ExportFileName;
  if (RemoveName(path)) return;
  FailProgram("cannot delete " + path + ": " + std::strerror(errno));
}

void ShowSection(int16_t selectedEntry) {
  BrowseState.top = 0;
  ShowWindow(SectionTitle(selectedEntry), FrameWindow);
  BuildSection(selectedEntry, SectionLines);
  int16_t entry = selectedEntry;
  CommandCode command = 0;
  // Esc, Backspace and F10 all close the section.
  Browse(SectionLines, SectionMode, entry, command);
}

}  // namespace

std::string SectionTitle(int16_t entry) {
  std::string title = TrimBlanks(HeadingLine(entry));
  ConvertCase(title, Capitals);
  LatinYToCyrillicU(title);
  if (title.size() > LongestTitle) title = title.substr(0, CutTitleLength) + "...";
  return title;
}

// The contents position is kept while a section is open; the entry chosen
// last is the one the section shows.
void RunMainLoop() {
  BrowsePosition savedContentsState{0, 0, 0, 0};
  int16_t selectedEntry = 0;
  for (;;) {
    ShowWindow("Policy Viewer: CONTENTS", FrameWindow);
    BrowseState = savedContentsState;
    CommandCode command = 0;
    Browse(TocLines, ContentsMode, selectedEntry, command);
    savedContentsState = BrowseState;
    BrowseState = BrowsePosition{0, 0, 0, 0};
    // Esc (Alt+X too) and F10 leave; Enter, Ins and Space open the entry.
    if (command == KeyEsc || command == KeyF10) QuitProgram();
    ShowSection(selectedEntry);
  }
}

void RunViewer(const std::string& namedFile) {
  CreateSharedData();
  // Drawn before the configuration is read, so in the default colours.
  ShowWindow("Policy Viewer: LOADING...", FrameWindow);
  ReadConfig();
  RemoveOldExport();
  const std::string shownName = namedFile.empty() ? DocumentName : ShownFileName(namedFile);
  ShowWindow("Load\xFFReading the file\xFF" + shownName, InfoBox);
  // Nothing waits for a key before the contents cover the box.
  ShowScreenNow();
  if (namedFile.empty())
    LoadDocument(DocLines, DocumentName);
  else
    LoadNamedDocument(DocLines, namedFile);
  RunMainLoop();
}

int RunViewerUntilGone(const std::string& namedFile) {
  try {
    RunViewer(namedFile);
  } catch (const ConsoleGone& gone) {
    WriteSearchMemo();
    return gone.status;
  }
}
