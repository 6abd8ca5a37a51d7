// The load of the document with its failure path: a load either succeeds
// whole or ends the program through the exit screen.
#include "app/app.h"
#include "dialogs/dialogs.h"
#include "document/document.h"

// The reader fills DocLines, the store passed here, in place.
void LoadDocument(LineList& /*lines*/, const std::string& fileName) {
  if (ReadDocument(fileName)) return;
  ShowWindow(
      "Load\xFF"
      "Can't read the file\xFF" +
          fileName,
      ErrorBox);
  QuitProgram();
}
