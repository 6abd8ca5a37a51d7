// The function-key bar on row 25: the ten key numbers, each followed by a
// six-column label naming what the key does in the current view.
#include <string>

#include "config/config.h"
#include "dialogs/dialogs.h"
#include "screen/screen.h"

namespace {

constexpr int16_t KeyBarRow = 25;
constexpr int16_t KeyNumberAttr = 7;
constexpr std::size_t LabelWidth = 6;

// Ten labels of six characters each, one text per mode.
const std::string& LabelText(int16_t mode) {
  static const std::string blankLabels(60, ' ');
  static const std::string contentsLabels =
      "Help                                Search            Quit  ";
  static const std::string sectionLabels =
      "Help                    Copy        Search            Quit  ";
  if (mode == ContentsMode) return contentsLabels;
  if (mode == SectionMode) return sectionLabels;
  return blankLabels;
}

void PutAt(int16_t column, const std::string& text, int16_t attr) {
  PutTextAt(KeyBarRow, column, text, attr);
}

}  // namespace

void DrawKeyBar(int16_t mode) {
  PutAt(1, std::string(ScreenColumns, ' '), ColourSet.keyBarAttr);
  PutAt(1, "1", KeyNumberAttr);
  for (int16_t key = 2; key <= 10; ++key)
    PutAt(static_cast<int16_t>(8 * (key - 1)), " " + std::to_string(key), KeyNumberAttr);

  const std::string& labels = LabelText(mode);
  for (int16_t key = 1; key <= 10; ++key) {
    const int16_t column = key == 1 ? 2 : key == 10 ? 75 : static_cast<int16_t>(8 * key - 6);
    PutAt(column, labels.substr(LabelWidth * static_cast<std::size_t>(key - 1), LabelWidth),
          ColourSet.keyBarAttr);
  }
}
