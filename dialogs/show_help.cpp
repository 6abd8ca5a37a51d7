// The help window: the keys of the browser's current view, in Russian, under
// the program's title and credit lines. It saves the screen under itself and
// its shadow and puts it back when a command key closes it.
#include <array>
#include <string>
#include <string_view>

#include "dialogs/dialogs.h"
#include "screen/cp866_text.h"
#include "screen/screen.h"

namespace {

constexpr int16_t WindowAttr = 48;
constexpr int16_t KeyNameAttr = 62;
constexpr int16_t HeadingAttr = 63;
constexpr int16_t OkAttr = 15;

// The help lines start in column 12: a view's heading from column 32, a
// key's name from column 12 (a function key's from 13), its dash in column
// 19 and its description from column 21.
constexpr int16_t LinesColumn = 12;
constexpr int16_t HeadingColumn = 32;
constexpr int16_t DashColumn = 19;

// Room for the longest heading or description, in CP866 bytes.
constexpr std::size_t TextRoom = 48;

struct KeyLine {
  int16_t column;  // of the name
  std::string_view name;
  Cp866Text<TextRoom> description;
};

struct ViewHelp {
  Cp866Text<TextRoom> heading;
  KeyLine keys[4];
};

constexpr ViewHelp ContentsHelp = {
    Cp866("ПРОСМОТР СОДЕРЖАНИЯ"),
    {{12, "ENTER", Cp866("Переход к просмотру раздела")},
     {13, "F1", Cp866("Вызов справки по клавишам")},
     {13, "F7", Cp866("Поиск по содержанию или разделу")},
     {13, "F10", Cp866("Выход из программы")}},
};

constexpr ViewHelp SectionHelp = {
    Cp866("ПРОСМОТР РАЗДЕЛА"),
    {{13, "F1", Cp866("Вызов справки по клавишам")},
     {13, "F5", Cp866("Сохранение раздела в файле QUORVAL.TXT")},
     {13, "F7", Cp866("Поиск по разделу")},
     {13, "F10", Cp866("Выход из программы")}},
};

// Both views, below two empty lines.
constexpr KeyLine MovingKeys[] = {
    {12, "UP", Cp866("Переход на одну строку вверх ")},
    {12, "DOWN", Cp866("Переход на одну строку вниз ")},
    {12, "HOME", Cp866("Переход в начало списка")},
    {12, "END", Cp866("Переход в конец списка")},
};

std::string Blanks(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

// The key's name between colour switches, which take no cell.
std::string KeyLineText(const KeyLine& key) {
  const int nameEnd = key.column + static_cast<int>(key.name.size());
  return Blanks(key.column - LinesColumn) + ColourSwitch + std::string(key.name) + ColourSwitch +
         Blanks(DashColumn - nameEnd) + "- " + std::string(key.description);
}

using HelpLines = std::array<std::string, 12>;

// The heading underlined with tildes, each line ended by a blank; lines 7
// and 8 empty.
HelpLines LinesFor(int16_t mode) {
  const ViewHelp& help = mode == SectionMode ? SectionHelp : ContentsHelp;
  const std::string indent = Blanks(HeadingColumn - LinesColumn);
  HelpLines lines;
  lines[0] = indent + std::string(help.heading) + " ";
  lines[1] = indent + std::string(help.heading.size, '~') + " ";
  for (std::size_t i = 0; i < 4; ++i) {
    lines[2 + i] = KeyLineText(help.keys[i]);
    lines[8 + i] = KeyLineText(MovingKeys[i]);
  }
  return lines;
}

// Centred on the screen's middle column.
void PutCentred(int16_t row, const std::string& text) {
  PutTextAt(row, static_cast<int16_t>(40 - static_cast<int>(text.size()) / 2), text, HeadingAttr);
}

// A single line across the inner frame, joined to its double sides.
std::string Separator() {
  constexpr auto ends = Cp866("╟─╢");
  return ends.bytes[0] + std::string(64, ends.bytes[1]) + ends.bytes[2];
}

}  // namespace

void ShowHelp(int16_t mode) {
  const std::string savedScreen = SavedRect(3, 5, 24, 78);

  DrawBox(3, 5, 23, 76, WindowAttr, ShadowedBox + PlainBox);
  DrawBox(4, 8, 22, 73, WindowAttr, DoubleFrame);
  PutTextAt(4, 38, " Help ", WindowAttr);
  PutCentred(5, TitleLine);
  PutCentred(6, CreditLine);
  PutTextAt(7, 8, Separator(), WindowAttr);
  PutTextAt(20, 8, Separator(), WindowAttr);
  PutTextAt(21, 38, "[ Ok ]", OkAttr);

  const HelpLines lines = LinesFor(mode);
  for (int16_t i = 1; i <= 12; ++i) {
    PlaceCursor(static_cast<int16_t>(7 + i), LinesColumn);
    PutMarkedText(lines[static_cast<std::size_t>(i - 1)], WindowAttr, KeyNameAttr);
  }

  CommandCode closingKey = 0;
  WaitCommand(closingKey);
  RestoreRect(3, 5, savedScreen);
}
