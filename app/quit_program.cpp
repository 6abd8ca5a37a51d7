// The exit screen, the only way the program ends: two lines left for the
// command prompt that follows, and the search text stored for the next run.
#include "app/app.h"
#include "config/config.h"
#include "dialogs/dialogs.h"
#include "screen/screen.h"

namespace {

constexpr int16_t ExitAttr = 7;

}  // namespace

void QuitProgram() {
  ClearScreen();
  PlaceCursor(1, 5);
  PutText(TitleLine, ExitAttr);
  PlaceCursor(2, 3);
  PutText(CreditLine, ExitAttr);
  WriteSearchMemo();
  PlaceCursor(3, 1);
  EndProgram(0);
}
