// The one-line editor of the search prompt.
//
// The field is W cells, numbered from 1; a cell is empty or holds one CP866
// character. The text occupies cells 1 to n; cells after it are empty or hold
// blanks left there to wipe deleted characters off the screen. The cursor p
// runs from 1 to W and never stands more than one cell after the text. Until
// the field is touched, a character typed on cell 1 replaces the whole text,
// so a new string can be typed at once over the one offered. A paste is
// typed character by character, as far as the field has room.
#include <vector>

#include "dialogs/dialogs.h"
#include "screen/screen.h"

namespace {

constexpr int EmptyCell = -1;

struct EditField {
  int16_t row;
  int16_t column;
  int width;
  std::vector<int> cells;  // index 0 unused
  int n;
  int p;
  bool untouched;
  uint8_t colour;
};

std::string DisplayString(const EditField& field) {
  std::string text;
  for (int i = 1; i <= field.width; ++i)
    if (field.cells[i] != EmptyCell) text += static_cast<char>(field.cells[i]);
  return text;
}

// Only the display string is written: cells of the screen after it keep what
// they show, which is why deletions leave blanks behind in the cells.
void Redraw(const EditField& field) {
  HideCursor();
  PlaceCursor(field.row, field.column);
  PutText(DisplayString(field), field.colour);
}

bool EndsEditing(CommandCode code) {
  switch (code) {
    case KeyEsc: case KeyEnter: case KeyPgUp: case KeyPgDn: case KeyCtrlHome: case KeyCtrlEnd:
    case KeyCtrlY: case KeyShiftIns: case KeyUp: case KeyDown: case KeyIns:
      return true;
    default:
      return code >= KeyF1 && code <= KeyF10;
  }
}

// Cells from..W-1 take the contents of the cells after them; cell W becomes a blank.
void ShiftLeftFrom(EditField& field, int from) {
  for (int i = from; i < field.width; ++i) field.cells[i] = field.cells[i + 1];
  field.cells[field.width] = ' ';
}

// Acts on a command key that does not end the editing.
void EditCommand(EditField& field, CommandCode code) {
  switch (code) {
    case KeyLeft:
      if (field.p > 1) --field.p;
      field.untouched = false;
      break;
    case KeyRight:
      if (field.p <= field.n) ++field.p;
      if (field.p > field.width) field.p = field.width;
      field.untouched = false;
      break;
    case KeyTab:
      field.p += 8;
      if (field.p > field.n + 1) field.p = field.n + 1;
      if (field.p > field.width) field.p = field.width;
      field.untouched = false;
      break;
    case KeyHome:
      field.p = 1;
      field.untouched = false;
      break;
    case KeyEnd:  // a full field puts the cursor on its last character
      field.p = field.n + 1;
      if (field.p > field.width) field.p = field.n;
      field.untouched = false;
      break;
    case KeyDel:  // does not count as touching the field
      if (field.p <= field.n) {
        ShiftLeftFrom(field, field.p);
        --field.n;
        Redraw(field);
      }
      break;
    case KeyBackspace:
      if (field.p > 1) {
        ShiftLeftFrom(field, field.p - 1);
        if (field.n >= 1) --field.n;
        --field.p;
        Redraw(field);
      } else {
        field.untouched = false;
      }
      break;
    default:
      field.untouched = false;
      break;
  }
}

// The old text gives way to blanks, as many as it had characters plus the
// one being typed, and the whole field is wiped on the screen.
void ReplaceText(EditField& field) {
  for (int i = 1; i <= field.width; ++i) field.cells[i] = EmptyCell;
  for (int i = 1; i <= field.n; ++i) field.cells[i] = ' ';
  HideCursor();
  PlaceCursor(field.row, field.column);
  PutText(std::string(static_cast<std::size_t>(field.width), ' '), field.colour);
  field.untouched = false;
}

void TypeCharacter(EditField& field, int character) {
  if (field.n == field.width) {
    SoundBell();
    return;
  }
  if (field.n == 0) {
    field.cells[1] = character;
    field.n = 1;
    field.p = 2;
    if (field.p > field.width) field.p = field.width;
  } else if (field.p > field.n) {
    ++field.n;
    ++field.p;
    field.cells[field.p - 1] = character;
    if (field.p > field.width) field.p = field.width;
  } else {
    ++field.n;
    if (field.p == 1 && field.untouched) ReplaceText(field);
    for (int i = field.n - 1; i >= field.p; --i) field.cells[i + 1] = field.cells[i];
    field.cells[field.p] = character;
    ++field.p;
  }
  Redraw(field);
}

// No bell for a paste that fills the field: what is left over is dropped.
void PasteText(EditField& field) {
  std::string text;
  if (!TakePaste(text)) return;
  for (const char character : text) {
    if (field.n == field.width) return;
    TypeCharacter(field, static_cast<uint8_t>(character));
  }
}

}  // namespace

void EditLine(int16_t row, int16_t column, int16_t width, std::string& text, CommandCode& code) {
  EditField field{row, column, width, std::vector<int>(static_cast<std::size_t>(width) + 1, EmptyCell),
                  0, 1, true, CellsAt(row, column).Attr()};
  // The caller keeps the text within the field; a longer one is cut to it.
  field.n = static_cast<int>(text.size()) < width ? static_cast<int>(text.size()) : width;
  for (int i = 1; i <= field.n; ++i)
    field.cells[i] = static_cast<uint8_t>(text[static_cast<std::size_t>(i - 1)]);
  Redraw(field);

  for (;;) {
    PlaceCursor(row, static_cast<int16_t>(column + field.p - 1));
    ShowCursor();
    SetCursorShape(12, 13);
    int16_t character = 0;
    ReadEditKey(code, character);
    if (code == KeyNone)
      TypeCharacter(field, character & 0xFF);
    else if (code == PasteCommand)
      PasteText(field);
    else if (EndsEditing(code))
      break;
    else
      EditCommand(field, code);
  }

  HideCursor();
  text = TrimTrailingBlanks(DisplayString(field));
}
