// The load of the document with its failure path: a load either succeeds
// whole or ends the program through the exit screen.
#include "app/app.h"
#include "config/config.h"
#include "dialogs/dialogs.h"
#include "document/document.h"

void LoadDocument(LineList& lines, const std::string& fileName) {
  if (ReadDocument(ProgramDir + fileName, lines)) return;
  ShowWindow(
      "Load\xFF"
      "Can't read the file\xFF" +
          fileName,
      ErrorBox);
  QuitProgram();
}
