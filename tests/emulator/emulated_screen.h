// A terminal emulator (libvterm) that tests feed the program's output to, so
// that they check what a terminal shows, not escape codes.
#pragma once

#include <cstdint>
#include <string>

struct VTerm;
struct VTermScreen;

// How a colour was sent: the terminal's default, a palette index 0-15, an
// index 16-255 (the 256-colour cube and the grey ramp), 24-bit RGB.
enum class ColourSent { Default, Palette, Indexed, Rgb };

// A cell's colours. foreground and background name one of the PC's sixteen
// colours by its palette index 0-15, whichever way it was sent: as that
// index, as the PC colour's nearest entry of the 256-colour cube, or as the
// PC colour's own RGB value; -1 is the terminal's default, -2 any other
// colour. The RGB values are those that xterm shows for an indexed or RGB
// colour (0 for the default and the palette, which themes change).
struct CellColours {
  int foreground;
  int background;
  bool bold;
  bool blink;
  ColourSent foregroundSent;
  ColourSent backgroundSent;
  uint32_t foregroundRgb;
  uint32_t backgroundRgb;
};

class EmulatedScreen {
 public:
  // utf8 false plays an 8-bit terminal (xterm in the C locale): each byte
  // a cell, 80h-9Fh C1 controls.
  EmulatedScreen(int rows, int columns, bool utf8 = true);
  ~EmulatedScreen();
  EmulatedScreen(const EmulatedScreen&) = delete;
  EmulatedScreen& operator=(const EmulatedScreen&) = delete;

  // Output in UTF-8, in the pieces it was read in.
  void Feed(const std::string& bytes);
  void Resize(int rows, int columns);
  // What the emulator answered to the queries in the output fed to it
  // since the last call (device attributes, mode and setting reports).
  std::string TakeAnswers();
  // What the emulator sends for a paste of text: the text, bracketed by
  // ESC [ 200 ~ and ESC [ 201 ~ when the program asked for that.
  std::string PasteBytes(const std::string& text);

  // Rows and columns from 1.
  char32_t Glyph(int row, int column) const;
  CellColours Colours(int row, int column) const;
  // A row's text in UTF-8, trailing blanks removed.
  std::string Row(int row) const;
  int Rows() const { return rows_; }
  int CursorRow() const;
  int CursorColumn() const;
  bool CursorVisible() const { return cursorVisible_; }
  bool CursorBlock() const { return cursorBlock_; }
  bool OnAlternateScreen() const { return alternateScreen_; }

 private:
  VTerm* vterm_;
  VTermScreen* screen_;
  int rows_;
  int columns_;
  bool cursorVisible_ = true;
  bool cursorBlock_ = true;
  bool alternateScreen_ = false;
  bool utf8_;
  // The start of a UTF-8 character that the last piece cut off: libvterm
  // shows a character split across two writes as two U+FFFD.
  std::string heldUtf8_;
  std::string sent_;  // what the emulator sent back, not yet taken

  friend struct EmulatedScreenCallbacks;
};

// The text in UTF-8.
std::string Utf8(char32_t character);
