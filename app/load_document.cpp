// The load of the document with its failure path: a load either succeeds
// whole or ends the program through the exit screen.
#include "app/app.h"
#include "config/config.h"
#include "dialogs/dialogs.h"
#include "document/document.h"
#include "screen/screen.h"

namespace {

constexpr std::size_t LongestShownName = 60;

[[noreturn]] void FailLoad(const std::string& shownName) {
  ShowWindow(
      "Load\xFF"
      "Can't read the file\xFF" +
          shownName,
      ErrorBox);
  QuitProgram();
}

}  // namespace

void LoadDocument(LineList& lines, const std::string& fileName) {
  if (ReadDocument(ProgramDir + fileName, lines)) return;
  FailLoad(fileName);
}

void LoadNamedDocument(LineList& lines, const std::string& path) {
  if (ReadAnyDocument(path, lines)) return;
  FailLoad(ShownFileName(path));
}

// A name in UTF-8, as most systems write them, shows in its own letters.
std::string ShownFileName(const std::string& path) {
  std::string name = path;
  const std::string_view separators = DirectorySeparators;
  while (name.size() > 1 && separators.find(name.back()) != std::string_view::npos) name.pop_back();
  const std::size_t slash = name.find_last_of(DirectorySeparators);
  if (slash != std::string::npos && slash + 1 < name.size()) name = name.substr(slash + 1);
  return Cp866OfText(name).substr(0, LongestShownName);
}
