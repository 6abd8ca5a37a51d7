// The help window: the keys of the browser's current view, in Russian, under
// the program's title and credit lines. It saves the screen under itself and
// its shadow and puts it back when a command key closes it.
#include <array>
#include <string>

#include "dialogs/dialogs.h"
#include "screen/screen.h"

namespace {

constexpr int16_t WindowAttr = 48;
constexpr int16_t KeyNameAttr = 62;
constexpr int16_t HeadingAttr = 63;
constexpr int16_t OkAttr = 15;

using HelpLines = std::array<std::string, 12>;

// In the key lines \xFF switches to the key-name colour and takes no cell;
// the blanks put every dash in column 19.
const HelpLines& LinesFor(int16_t mode) {
  static const HelpLines contentsLines = {
      // "CONTENTS VIEW", underlined
      "                    \x8F\x90\x8E\x91\x8C\x8E\x92\x90 "
      "\x91\x8E\x84\x85\x90\x86\x80\x8D\x88\x9F ",
      "                    ~~~~~~~~~~~~~~~~~~~ ",
      // ENTER: open the section
      "\xFF"
      "ENTER\xFF  - \x8F\xA5\xE0\xA5\xE5\xAE\xA4 \xAA "
      "\xAF\xE0\xAE\xE1\xAC\xAE\xE2\xE0\xE3 \xE0\xA0\xA7\xA4\xA5\xAB\xA0",
      // F1: help on the keys
      " \xFF"
      "F1\xFF    - \x82\xEB\xA7\xAE\xA2 \xE1\xAF\xE0\xA0\xA2\xAA\xA8 \xAF\xAE "
      "\xAA\xAB\xA0\xA2\xA8\xE8\xA0\xAC",
      // F7: search the contents or the sections
      " \xFF"
      "F7\xFF    - \x8F\xAE\xA8\xE1\xAA \xAF\xAE "
      "\xE1\xAE\xA4\xA5\xE0\xA6\xA0\xAD\xA8\xEE \xA8\xAB\xA8 \xE0\xA0\xA7\xA4\xA5\xAB\xE3",
      // F10: leave the program
      " \xFF"
      "F10\xFF   - \x82\xEB\xE5\xAE\xA4 \xA8\xA7 \xAF\xE0\xAE\xA3\xE0\xA0\xAC\xAC\xEB",
      "",
      "",
      // UP, DOWN: one line up or down
      "\xFFUP\xFF     - \x8F\xA5\xE0\xA5\xE5\xAE\xA4 \xAD\xA0 \xAE\xA4\xAD\xE3 "
      "\xE1\xE2\xE0\xAE\xAA\xE3 \xA2\xA2\xA5\xE0\xE5 ",
      "\xFF"
      "DOWN\xFF   - \x8F\xA5\xE0\xA5\xE5\xAE\xA4 \xAD\xA0 \xAE\xA4\xAD\xE3 "
      "\xE1\xE2\xE0\xAE\xAA\xE3 \xA2\xAD\xA8\xA7 ",
      // HOME, END: to the start or the end of the list
      "\xFFHOME\xFF   - \x8F\xA5\xE0\xA5\xE5\xAE\xA4 \xA2 \xAD\xA0\xE7\xA0\xAB\xAE "
      "\xE1\xAF\xA8\xE1\xAA\xA0",
      "\xFF"
      "END\xFF    - \x8F\xA5\xE0\xA5\xE5\xAE\xA4 \xA2 \xAA\xAE\xAD\xA5\xE6 "
      "\xE1\xAF\xA8\xE1\xAA\xA0",
  };
  static const HelpLines sectionLines = {
      // "SECTION VIEW", underlined
      "                    \x8F\x90\x8E\x91\x8C\x8E\x92\x90 \x90\x80\x87\x84\x85\x8B\x80 ",
      "                    ~~~~~~~~~~~~~~~~ ",
      // F1: help on the keys
      " \xFF"
      "F1\xFF    - \x82\xEB\xA7\xAE\xA2 \xE1\xAF\xE0\xA0\xA2\xAA\xA8 \xAF\xAE "
      "\xAA\xAB\xA0\xA2\xA8\xE8\xA0\xAC",
      // F5: save the section in QUORVAL.TXT
      " \xFF"
      "F5\xFF    - \x91\xAE\xE5\xE0\xA0\xAD\xA5\xAD\xA8\xA5 \xE0\xA0\xA7\xA4\xA5\xAB\xA0 "
      "\xA2 \xE4\xA0\xA9\xAB\xA5 QUORVAL.TXT",
      // F7: search the section
      " \xFF"
      "F7\xFF    - \x8F\xAE\xA8\xE1\xAA \xAF\xAE \xE0\xA0\xA7\xA4\xA5\xAB\xE3",
      contentsLines[5],
      "",
      "",
      contentsLines[8],
      contentsLines[9],
      contentsLines[10],
      contentsLines[11],
  };
  return mode == SectionMode ? sectionLines : contentsLines;
}

// Centred on the screen's middle column.
void PutCentred(int16_t row, const std::string& text) {
  PutTextAt(row, static_cast<int16_t>(40 - static_cast<int>(text.size()) / 2), text, HeadingAttr);
}

// A single line across the inner frame, joined to its double sides.
const std::string Separator = "\xC7" + std::string(64, '\xC4') + "\xB6";

}  // namespace

void ShowHelp(int16_t mode) {
  const std::string savedScreen = SavedRect(3, 5, 24, 78);

  DrawBox(3, 5, 23, 76, WindowAttr, ShadowedBox + PlainBox);
  DrawBox(4, 8, 22, 73, WindowAttr, DoubleFrame);
  PutTextAt(4, 38, " Help ", WindowAttr);
  PutCentred(5, TitleLine);
  PutCentred(6, CreditLine);
  PutTextAt(7, 8, Separator, WindowAttr);
  PutTextAt(20, 8, Separator, WindowAttr);
  PutTextAt(21, 38, "[ Ok ]", OkAttr);

  const HelpLines& lines = LinesFor(mode);
  for (int16_t i = 1; i <= 12; ++i) {
    PlaceCursor(static_cast<int16_t>(7 + i), 12);
    PutMarkedText(lines[static_cast<std::size_t>(i - 1)], WindowAttr, KeyNameAttr);
  }

  CommandCode closingKey = 0;
  WaitCommand(closingKey);
  RestoreRect(3, 5, savedScreen);
}
