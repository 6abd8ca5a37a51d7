/*
 * Runs program output through libvterm and answers questions about the resulting grid: glyphs,
 * colours, cursor and terminal modes. Feed pushes bytes in, and libvterm calls back while it
 * parses them, which updates the mode flags and collects its replies in sent_. Cells and the
 * cursor position are not mirrored here but read from libvterm on demand, with its zero-based
 * positions shifted to start from 1. Colours are sorted by how they were sent, then mapped to a
 * palette index and an RGB value.
 */
#include "tests/emulator/emulated_screen.h"

#include <vterm.h>

struct EmulatedScreenCallbacks {
  static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<EmulatedScreen*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = value->boolean != 0;
    // An underline or bar cursor both count as not block.
    if (prop == VTERM_PROP_CURSORSHAPE)
      self->cursorBlock_ = value->number == VTERM_PROP_CURSORSHAPE_BLOCK;
    if (prop == VTERM_PROP_ALTSCREEN) self->alternateScreen_ = value->boolean != 0;
    return 1;
  }

  // Receives replies to queries and the paste brackets alike, so PasteBytes has to keep the two
  // apart.
  static void Output(const char* bytes, size_t length, void* user) {
    static_cast<EmulatedScreen*>(user)->sent_.append(bytes, length);
  }
};

namespace {

// The entries go by position, and the fourth is the property callback. libvterm keeps the pointer
// rather than a copy, so the table must outlive every screen.
const VTermScreenCallbacks Callbacks = {
    nullptr, nullptr, nullptr, EmulatedScreenCallbacks::SetTermProp, nullptr, nullptr, nullptr,
    nullptr};

// The PC's colours (CGA) in palette order (ANSI: red is 1, blue 4).
constexpr uint32_t PaletteRgb[16] = {0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA,
                                     0x00AAAA, 0xAAAAAA, 0x555555, 0xFF5555, 0x55FF55, 0xFFFF55,
                                     0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};
// Their nearest entries of the 256-colour cube: each channel's 00, 55, AA,
// FF at the cube's levels 0, 1 (5Fh), 3 (AFh), 5 (FFh).
constexpr uint32_t PaletteCube[16] = {16, 124, 34, 130, 19, 127, 37, 145,
                                      59, 203, 83, 227, 63, 207, 87, 231};

int PaletteIndexOf(const uint32_t (&values)[16], uint32_t value) {
  for (int index = 0; index < 16; ++index)
    if (values[index] == value) return index;
  return -2;
}

ColourSent Sent(const VTermColor& colour, bool foreground) {
  // Tested first because a default colour also carries an RGB or indexed value, and would
  // otherwise be taken for a colour that was sent.
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return ColourSent::Default;
  if (VTERM_COLOR_IS_RGB(&colour)) return ColourSent::Rgb;
  return colour.indexed.idx < 16 ? ColourSent::Palette : ColourSent::Indexed;
}

// Index 124 is entry 1 of PaletteCube and gives 1; RGB AA5500h is entry 3 of PaletteRgb and gives
// 3.
int PaletteIndex(const VTermColor& colour, ColourSent sent) {
  switch (sent) {
    case ColourSent::Default:
      return -1;
    case ColourSent::Palette:
      return colour.indexed.idx;
    case ColourSent::Indexed:
      return PaletteIndexOf(PaletteCube, colour.indexed.idx);
    case ColourSent::Rgb:
      break;
  }
  return PaletteIndexOf(PaletteRgb, uint32_t{colour.rgb.red} << 16 |
                                        uint32_t{colour.rgb.green} << 8 | colour.rgb.blue);
}

// Indices 16-255 as xterm and the terminals after it show them (libvterm's
// own cube has other levels): the cube 16 + 36 r + 6 g + b at the levels
// 0, 95, 135, 175, 215, 255, then a ramp of greys.
uint32_t ShownRgb(const VTermColor& colour, ColourSent sent) {
  if (sent == ColourSent::Rgb)
    return uint32_t{colour.rgb.red} << 16 | uint32_t{colour.rgb.green} << 8 | colour.rgb.blue;
  if (sent != ColourSent::Indexed) return 0;
  const int index = colour.indexed.idx;
  // Multiplying by 010101h copies one grey level into all three channels: 232 gives 080808h, 255
  // gives EEEEEEh.
  if (index >= 232) return 0x010101u * static_cast<uint32_t>(8 + 10 * (index - 232));
  const auto level = [](int step) { return static_cast<uint32_t>(step == 0 ? 0 : 55 + 40 * step); };
  const int cube = index - 16;
  // For index 124, cube is 108, so the steps are 3, 0, 0 and the result is AF0000h.
  return level(cube / 36) << 16 | level(cube / 6 % 6) << 8 | level(cube % 6);
}

}  // namespace

EmulatedScreen::EmulatedScreen(int rows, int columns, bool utf8)
    : vterm_(vterm_new(rows, columns)),
      screen_(vterm_obtain_screen(vterm_)),
      rows_(rows),
      columns_(columns),
      utf8_(utf8) {
  vterm_set_utf8(vterm_, utf8 ? 1 : 0);
  vterm_output_set_callback(vterm_, EmulatedScreenCallbacks::Output, this);
  // Set before the reset, so that the properties the reset initialises reach the flags.
  vterm_screen_set_callbacks(screen_, &Callbacks, this);
  // Without this libvterm keeps no second buffer, and a switch to the alternate screen would go
  // unreported.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

// Frees the screen layer too, so screen_ needs no call of its own.
EmulatedScreen::~EmulatedScreen() { vterm_free(vterm_); }

void EmulatedScreen::Feed(const std::string& bytes) {
  if (!utf8_) {
    vterm_input_write(vterm_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
    return;
  }
  std::string text = heldUtf8_ + bytes;
  heldUtf8_.clear();
  // Holds back a lead byte and its continuations when the character needs
  // more bytes than arrived.
  size_t lead = text.size();
  // Steps back over at most four trailing continuation bytes, leaving lead - 1 at the byte before
  // them.
  while (lead > 0 && text.size() - lead < 4 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80)
    --lead;
  if (lead > 0) {
    const auto first = static_cast<unsigned char>(text[lead - 1]);
    const size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    // A piece ending in D0h needs two bytes and has one, so D0h is held; when B6h follows, both
    // are written together.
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
  // Earlier unread answers are set aside so they don't mix with the paste, and put back at the
  // end.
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
  // Row loops up to columns_, so the stored size must change along with libvterm's.
  vterm_set_size(vterm_, rows, columns);
}

char32_t EmulatedScreen::Glyph(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  // An empty cell reads as a space. Only the cell's first character is taken, so combining marks
  // are left out.
  return cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
}

CellColours EmulatedScreen::Colours(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  const ColourSent foregroundSent = Sent(cell.fg, true);
  const ColourSent backgroundSent = Sent(cell.bg, false);
  return CellColours{PaletteIndex(cell.fg, foregroundSent),
                     PaletteIndex(cell.bg, backgroundSent),
                     cell.attrs.bold != 0,
                     cell.attrs.blink != 0,
                     foregroundSent,
                     backgroundSent,
                     ShownRgb(cell.fg, foregroundSent),
                     ShownRgb(cell.bg, backgroundSent)};
}

std::string EmulatedScreen::Row(int row) const {
  std::string text;
  for (int column = 1; column <= columns_; ++column) text += Utf8(Glyph(row, column));
  // On a blank row the search gives npos, and npos + 1 wraps to 0, so the result is empty.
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

// Picks the shortest form, one to four bytes: U+0436 becomes D0 B6, U+2550 becomes E2 95 90.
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
