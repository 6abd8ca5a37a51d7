// The screen frame and the three boxes drawn over it. Boxes are sized from
// the length of their line 1; the title and line 2 are centred on their own
// lengths and may reach beyond the box. Nothing under a box is saved here:
// the caller saves and restores the rectangle.
#include <string>

#include "config/config.h"
#include "dialogs/dialogs.h"
#include "screen/screen.h"

namespace {

constexpr int16_t FrameAttr = 27;
constexpr int16_t InfoAttr = 112;
constexpr int16_t ErrorAttr = 79;
constexpr int16_t OkAttr = 112;

constexpr char Separator = '\xFF';

struct MessageParts {
  std::string title;
  std::string line1;
  std::string line2;
};

// Split at the first two separators; a further one belongs to line 2, where
// it may stand in text the user typed.
MessageParts SplitMessage(const std::string& text) {
  MessageParts parts;
  const std::size_t first = text.find(Separator);
  parts.title = text.substr(0, first);
  if (first == std::string::npos) return parts;
  const std::size_t second = text.find(Separator, first + 1);
  parts.line1 = text.substr(first + 1, second == std::string::npos ? second : second - first - 1);
  if (second != std::string::npos) parts.line2 = text.substr(second + 1);
  return parts;
}

int16_t Length(const std::string& text) { return static_cast<int16_t>(text.size()); }

void PutAt(int row, int column, const std::string& text, int16_t attr) {
  PutTextAt(static_cast<int16_t>(row), static_cast<int16_t>(column), text, attr);
}

void DrawFrame(const std::string& title) {
  DrawBox(2, 1, 24, 80, FrameAttr, PlainBox);
  PutAt(1, 1, std::string(ScreenColumns, ' '), ColourSet.statusAttr);
  const std::string freeMemory = FreeMemoryText(FreeMemoryBytes());
  PutAt(1, 78, "0%", ColourSet.statusAttr);
  // The title goes after "0%": a long title covers it.
  PutAt(1, 1, title, ColourSet.statusAttr);
  if (title.size() < 62) PutAt(1, 62, freeMemory, ColourSet.statusAttr);
  DrawKeyBar(0);
}

// Where a message box stands: its first row, and how far left of the info
// box's columns its frames and line 1 begin.
struct BoxPlace {
  int top;
  int shift;
  int16_t attr;
};
constexpr BoxPlace InfoPlace{6, 0, InfoAttr};
// One column further left than the info box, and lower on the screen.
constexpr BoxPlace ErrorPlace{10, 1, ErrorAttr};

// The outer box with its shadow, the double frame inside it, and the three
// lines, each centred on its own length; the outer box is one row taller
// for the error box's button.
void DrawMessageBox(const MessageParts& parts, const BoxPlace& place, int height) {
  const int t = Length(parts.title), a = Length(parts.line1), b = Length(parts.line2);
  const int w = (a + 10) / 2, v = (a + 2) / 2;
  const int top = place.top;
  DrawBox(static_cast<int16_t>(top), static_cast<int16_t>(41 - place.shift - w),
          static_cast<int16_t>(top + height - 1), static_cast<int16_t>(40 + w), place.attr,
          ShadowedBox + PlainBox);
  DrawBox(static_cast<int16_t>(top + 1), static_cast<int16_t>(40 - place.shift - v),
          static_cast<int16_t>(top + height - 2), static_cast<int16_t>(41 + v), place.attr,
          DoubleFrame);
  PutAt(top + 1, 41 - (t + 2) / 2, " " + parts.title + " ", place.attr);
  PutAt(top + 2, 42 - place.shift - (a + 2) / 2, parts.line1, place.attr);
  PutAt(top + 3, 42 - (b + 2) / 2, parts.line2, place.attr);
}

void DrawInfoBox(const MessageParts& parts) { DrawMessageBox(parts, InfoPlace, 6); }

// With an Ok button, and it waits for a key.
void DrawErrorBox(const MessageParts& parts) {
  DrawMessageBox(parts, ErrorPlace, 7);
  PutAt(14, 39, " Ok ", OkAttr);
  CommandCode closingKey = 0;
  WaitCommand(closingKey);
}

void DrawSearchPrompt() {
  DrawBox(6, 4, 11, 77, InfoAttr, ShadowedBox + PlainBox);
  DrawBox(7, 7, 10, 74, InfoAttr, DoubleFrame);
  PutAt(7, 37, " Browse ", InfoAttr);
  PutAt(8, 9, "Search for the string ", InfoAttr);
  PutAt(9, 9, std::string(64, ' '), ColourSet.statusAttr);
}

}  // namespace

void ShowWindow(const std::string& text, int16_t kind) {
  HideCursor();
  switch (kind) {
    case FrameWindow:
      DrawFrame(text);
      break;
    case InfoBox:
      DrawInfoBox(SplitMessage(text));
      break;
    case ErrorBox:
      DrawErrorBox(SplitMessage(text));
      break;
    case SearchPrompt:
      DrawSearchPrompt();
      break;
    default:
      break;
  }
}
