#include "tests/emulator/emulated_screen.h"

#include <vterm.h>

struct EmulatedScreenCallbacks {
  static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<EmulatedScreen*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = value->boolean != 0;
    if (prop == VTERM_PROP_CURSORSHAPE)
      self->cursorBlock_ = value->number == VTERM_PROP_CURSORSHAPE_BLOCK;
    if (prop == VTERM_PROP_ALTSCREEN) self->alternateScreen_ = value->boolean != 0;
    return 1;
  }

  static void Output(const char* bytes, size_t length, void* user) {
    static_cast<EmulatedScreen*>(user)->sent_.append(bytes, length);
  }
};

namespace {

const VTermScreenCallbacks Callbacks = {
    nullptr, nullptr, nullptr, EmulatedScreenCallbacks::SetTermProp, nullptr, nullptr, nullptr,
    nullptr};

int PaletteIndex(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return -1;
  return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -2;
}

}  // namespace

EmulatedScreen::EmulatedScreen(int rows, int columns)
    : vterm_(vterm_new(rows, columns)),
      screen_(vterm_obtain_screen(vterm_)),
      rows_(rows),
      columns_(columns) {
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, EmulatedScreenCallbacks::Output, this);
  vterm_screen_set_callbacks(screen_, &Callbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

EmulatedScreen::~EmulatedScreen() { vterm_free(vterm_); }

void EmulatedScreen::Feed(const std::string& bytes) {
  std::string text = heldUtf8_ + bytes;
  heldUtf8_.clear();
  // Holds back a lead byte and its continuations when the character needs
  // more bytes than arrived.
  size_t lead = text.size();
  while (lead > 0 && text.size() - lead < 4 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80)
    --lead;
  if (lead > 0) {
    const auto first = static_cast<unsigned char>(text[lead - 1]);
    const size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    if (length > text.size() - (lead - 1)) {
      heldUtf8_ = text.substr(lead - 1);
      text.resize(lead - 1);
    }
  }
  vterm_input_write(vterm_, text.data(), text.size());
  vterm_screen_flush_damage(screen_);
}

std::string EmulatedScreen::TakeAnswers() {
  std::string answers;
  answers.swap(sent_);
  return answers;
}

std::string EmulatedScreen::PasteBytes(const std::string& text) {
  const std::string answers = TakeAnswers();
  vterm_keyboard_start_paste(vterm_);
  std::string bytes = TakeAnswers() + text;
  vterm_keyboard_end_paste(vterm_);
  bytes += TakeAnswers();
  sent_ = answers;
  return bytes;
}

void EmulatedScreen::Resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(vterm_, rows, columns);
}

char32_t EmulatedScreen::Glyph(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  return cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
}

CellColours EmulatedScreen::Colours(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  return CellColours{PaletteIndex(cell.fg, true), PaletteIndex(cell.bg, false),
                      cell.attrs.bold != 0, cell.attrs.blink != 0};
}

std::string EmulatedScreen::Row(int row) const {
  std::string text;
  for (int column = 1; column <= columns_; ++column) text += Utf8(Glyph(row, column));
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

int EmulatedScreen::CursorRow() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.row + 1;
}

int EmulatedScreen::CursorColumn() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.col + 1;
}

std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}
