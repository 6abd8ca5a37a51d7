// Start-up and the main loop, which alternates between the contents list and
// one open section until the user leaves from the contents.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/app.h"
#include "config/config.h"
#include "dialogs/dialogs.h"
#include "document/document.h"
#include "screen/screen.h"
#include "viewer/viewer.h"

namespace {

const std::string ExportName = "quorval.txt";

constexpr std::size_t CutTitleLength = 68;

void CreateSharedData() {
  const LineRecord blank = ToRecord("");
  DocLines.assign(2, blank);
  TocLines.assign(2, blank);
  TocLineNo.assign(2, 0);
  SectionLines.assign(2, blank);
  ColourSet = DefaultColours;
  BrowseState = BrowsePosition{0, 0, 0, 0};
  savedContentsState = BrowsePosition{0, 0, 0, 0};
  selectedEntry = 0;
}

// The export file only ever holds the sections copied during this run.
void RemoveOldExport() {
  const std::string path = ProgramDir + ExportName;
  if (!FileExists(path)) return;
  if (std::remove(path.c_str()) != 0)
    FailProgram("cannot delete " + path + ": " + std::strerror(errno));
}

void ShowSection() {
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
  std::string title = TrimBlanks(
      RecordText(DocLines[static_cast<std::size_t>(TocLineNo[static_cast<std::size_t>(entry)])]));
  ConvertCase(title, 1);
  for (char& letter : title)
    if (letter == 'Y') letter = '\x93';  // Cyrillic capital U
  if (title.size() > LongestTitle) title = title.substr(0, CutTitleLength) + "...";
  return title;
}

void RunMainLoop() {
  for (;;) {
    ShowWindow("Policy Viewer: CONTENTS", FrameWindow);
    BrowseState = savedContentsState;
    CommandCode command = 0;
    Browse(TocLines, ContentsMode, selectedEntry, command);
    savedContentsState = BrowseState;
    BrowseState = BrowsePosition{0, 0, 0, 0};
    // Esc (Alt+X too) and F10 leave; Enter, Ins and Space open the entry.
    if (command == 27 || command == 68) QuitProgram();
    ShowSection();
  }
}

void RunViewer() {
  CreateSharedData();
  // Drawn before the configuration is read, so in the default colours.
  ShowWindow("Policy Viewer: LOADING...", FrameWindow);
  ReadConfig();
  RemoveOldExport();
  ShowWindow("Load\xFFReading the file\xFF" + DocumentName, InfoBox);
  // Nothing waits for a key before the contents cover the box.
  ShowScreenNow();
  LoadDocument(DocLines, DocumentName);
  RunMainLoop();
}
