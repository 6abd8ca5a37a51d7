// The presenter: its output, fed to a terminal emulator, must show the screen
// memory, and must carry only what changed.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <random>
#include <string>

#include "screen/screen.h"
#include "screen/terminal/encoding.h"
#include "screen/terminal/presenter.h"
#include "tests/emulator/emulated_screen.h"

namespace {

constexpr int Ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The output in UTF-8, whatever the encoding it was written in.
std::string AsUtf8(const std::string& bytes, TerminalEncoding encoding) {
  if (encoding == TerminalEncoding::Utf8 || encoding == TerminalEncoding::Ascii) return bytes;
  iconv_t converter =
      iconv_open("UTF-8", encoding == TerminalEncoding::Koi8r ? "KOI8-R" : "CP866");
  std::string out(bytes.size() * 4, '\0');
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  char* outPointer = out.data();
  size_t outLeft = out.size();
  const size_t result = iconv(converter, &in, &inLeft, &outPointer, &outLeft);
  iconv_close(converter);
  EXPECT_NE(result, static_cast<size_t>(-1)) << "output not in the encoding";
  out.resize(out.size() - outLeft);
  return out;
}

// The character a cell shows for a CP866 byte in the selected encoding.
char32_t ShownCharacter(const Encoding& encoding, uint8_t byte) {
  const std::string utf8 = AsUtf8(GlyphBytes(encoding, byte), encoding.encoding);
  const auto lead = static_cast<uint8_t>(utf8[0]);
  if (lead < 0x80) return lead;
  if (lead < 0xE0) return char32_t{lead & 0x1Fu} << 6 | (utf8[1] & 0x3F);
  return char32_t{lead & 0x0Fu} << 12 | char32_t(utf8[1] & 0x3F) << 6 | (utf8[2] & 0x3F);
}

class PresenterTest : public ::testing::Test {
 protected:
  void Start(TerminalEncoding encoding, bool linuxConsole = false, int rows = 25,
             int columns = 80) {
    StartIn(linuxConsole ? ColourForm::BoldPalette : ColourForm::Palette, encoding, linuxConsole,
            rows, columns);
  }

  void StartIn(ColourForm form, TerminalEncoding encoding, bool linuxConsole, int rows = 25,
               int columns = 80) {
    linuxConsole_ = linuxConsole;
    encoding_ = Encoding{};
    SelectEncoding(encoding_, encoding);
    encoding_.colourForm = form;
    presenter_ = PresenterFor(rows, columns, linuxConsole);
    terminal_ = std::make_unique<EmulatedScreen>(rows, columns);
  }

  // Presents and feeds the output to the terminal; returns the output.
  std::string Present() {
    const std::string out = PresentScreen(presenter_, encoding_);
    terminal_->Feed(AsUtf8(out, encoding_.encoding));
    return out;
  }

  // The console's scroll, told to the presenter as the device tells it.
  void Scroll(uint8_t service, uint8_t count, uint8_t attr, uint8_t top, uint8_t left, uint8_t bottom,
              uint8_t right) {
    ScrollWindow(service, count, attr, top, left, bottom, right);
    PresenterScrolled(presenter_, service, count, top, left, bottom, right);
  }

  // Every cell of the terminal as the screen memory says, and the cursor.
  void ExpectTerminalShowsMemory(const std::string& context) {
    for (int row = 1; row <= ScreenRows; ++row) {
      for (int column = 1; column <= ScreenColumns; ++column) {
        const uint8_t character = ScreenMemory[CellOffset(row, column)];
        const uint8_t attr = ScreenMemory[CellOffset(row, column) + 1];
        const char32_t glyph = ShownCharacter(encoding_, character);
        const CellColours shown = terminal_->Colours(row, column);
        const std::string where =
            context + ", row " + std::to_string(row) + " column " + std::to_string(column);
        ASSERT_EQ(terminal_->Glyph(row, column), glyph) << where;
        ASSERT_EQ(shown.background, Ansi[(attr >> 4) & 7]) << where;
        ASSERT_EQ(shown.backgroundSent, Sent()) << where;
        ASSERT_EQ(shown.blink, (attr & 0x80) != 0) << where;
        if (glyph == U' ') continue;  // the foreground of a blank does not show
        const bool bright = (attr & 0x08) != 0;
        const bool bold = encoding_.colourForm == ColourForm::BoldPalette;
        ASSERT_EQ(shown.foreground, Ansi[attr & 7] + (bright && !bold ? 8 : 0)) << where;
        ASSERT_EQ(shown.foregroundSent, Sent()) << where;
        ASSERT_EQ(shown.bold, bright && bold) << where;
      }
    }
    const bool cursorShown = Cursor.visible;
    ASSERT_EQ(terminal_->CursorVisible(), cursorShown) << context;
    if (!cursorShown) return;
    ASSERT_EQ(terminal_->CursorRow(), Cursor.row) << context;
    ASSERT_EQ(terminal_->CursorColumn(), Cursor.column) << context;
    if (linuxConsole_) return;  // its cursor shapes are its own
    ASSERT_EQ(terminal_->CursorBlock(), Cursor.startLine <= 3) << context;
  }

  // How the selected form sends colours.
  ColourSent Sent() const {
    if (encoding_.colourForm == ColourForm::Cube) return ColourSent::Indexed;
    if (encoding_.colourForm == ColourForm::TrueColour) return ColourSent::Rgb;
    return ColourSent::Palette;
  }

  void FillRandomly(std::mt19937& random) {
    for (uint8_t& byte : ScreenMemory) byte = static_cast<uint8_t>(random());
  }

  void WriteText(int row, int column, const std::string& text, uint8_t attr) {
    for (const char c : text) {
      ScreenMemory[CellOffset(row, column)] = static_cast<uint8_t>(c);
      ScreenMemory[CellOffset(row, column) + 1] = attr;
      ++column;
    }
  }

  // Rows 2-24 as the browser shows a page: a line of text each, blanks after.
  void FillTextArea(uint8_t attr) {
    for (int row = 2; row <= 24; ++row) {
      WriteText(row, 1, std::string(80, ' '), attr);
      WriteText(row, 1, "Line " + std::to_string(row) + " \x8F\xE0\xA0\xA2\xA8\xAB\xA0", attr);
    }
  }

  void SetUp() override {
    ClearScreen();
    Cursor = CursorState{1, 1, false, 6, 7};
  }

  Encoding encoding_;
  Presenter presenter_;
  bool linuxConsole_ = false;
  std::unique_ptr<EmulatedScreen> terminal_;
};

TEST_F(PresenterTest, EveryByteShowsAsItsGlyphInEveryEncodingAndActsAsNoControl) {
  for (const TerminalEncoding encoding : {TerminalEncoding::Utf8, TerminalEncoding::Koi8r,
                                          TerminalEncoding::Cp866, TerminalEncoding::Ascii}) {
    Start(encoding);
    // All 256 bytes, each in a row of its own colours, the rest of the screen
    // a text full of escape sequences and other controls.
    for (int byte = 0; byte < 256; ++byte) {
      ScreenMemory[2 * byte] = static_cast<uint8_t>(byte);
      ScreenMemory[2 * byte + 1] = static_cast<uint8_t>(0x1F + byte);
    }
    const std::string hostile =
        "\x1B]0;title\x07\x1B]52;c;aGVsbG8=\x07\x1B[2J\x1B[H\x1B[31m\x1B" "c\r\n\x08\x1BP$q\x9B" "2J"
        "\x9D" "52;c;eA==\x9C\x1B[?1049l\x0E\x1B(0\x1B[5n";
    for (int cell = 256; cell < ScreenRows * ScreenColumns; ++cell) {
      ScreenMemory[2 * cell] = static_cast<uint8_t>(hostile[cell % hostile.size()]);
      ScreenMemory[2 * cell + 1] = 27;
    }
    const std::string out = Present();
    ExpectTerminalShowsMemory("encoding " + std::to_string(static_cast<int>(encoding)));
    // Every control byte in the output starts a CSI of the presenter's own.
    for (size_t i = 0; i < out.size(); ++i) {
      const auto byte = static_cast<uint8_t>(out[i]);
      if (byte == 0x1B) {
        ASSERT_LT(i + 1, out.size());
        EXPECT_EQ(out[i + 1], '[') << "at " << i;
      } else {
        EXPECT_TRUE(byte >= 0x20 && byte != 0x7F) << "byte " << int{byte} << " at " << i;
      }
    }
  }
}

TEST_F(PresenterTest, RandomChangesAndScrollsAlwaysLeaveTheTerminalShowingTheMemory) {
  const std::pair<ColourForm, bool> ways[] = {{ColourForm::Palette, false},
                                              {ColourForm::BoldPalette, true},
                                              {ColourForm::Cube, false},
                                              {ColourForm::TrueColour, false},
                                              {ColourForm::Cube, true}};
  for (const auto& [form, linuxConsole] : ways) {
    StartIn(form, TerminalEncoding::Utf8, linuxConsole);
    std::mt19937 random(static_cast<unsigned>(form) * 2 + linuxConsole + 3);
    FillRandomly(random);
    for (int step = 0; step < 300; ++step) {
      const int changes = static_cast<int>(random() % 6);
      for (int change = 0; change < changes; ++change) {
        const int kind = static_cast<int>(random() % 7);
        const int row = 1 + static_cast<int>(random() % ScreenRows);
        const int column = 1 + static_cast<int>(random() % ScreenColumns);
        const auto attr = static_cast<uint8_t>(random());
        if (kind == 0) {
          WriteText(row, column, std::string(1, static_cast<char>(random())), attr);
        } else if (kind == 1) {
          // A run of text, as PutText writes it, kept within the row.
          const int length = 1 + static_cast<int>(random() % (ScreenColumns - column + 1));
          std::string text;
          for (int i = 0; i < length; ++i) text += static_cast<char>(0x20 + random() % 0xE0);
          WriteText(row, column, text, attr);
        } else if (kind == 2) {
          // The browser's scrolls of the text area, and others.
          const bool full = random() % 2 == 0;
          const auto top = static_cast<uint8_t>(full ? 1 : random() % ScreenRows);
          const auto bottom = static_cast<uint8_t>(full ? 23 : top + random() % 4);
          const auto left = static_cast<uint8_t>(full || random() % 2 ? 0 : random() % 80);
          Scroll(random() % 2 ? ScrollUpService : ScrollDownService, static_cast<uint8_t>(random() % 3), attr, top,
                       left, bottom, 79);
        } else if (kind == 3) {
          PlaceCursor(static_cast<int16_t>(row), static_cast<int16_t>(column));
          Cursor.visible = random() % 3 != 0;
          Cursor.startLine = random() % 2 ? 0 : 6;
        } else if (kind == 4) {
          // Downs and Ups at the page's edge: scrolls of the text area one
          // after another, in the region the first one set, each with its
          // new row written and the cursor placed in it.
          const int scrolls = 1 + static_cast<int>(random() % 3);
          for (int scroll = 0; scroll < scrolls; ++scroll) {
            const bool up = random() % 2 == 0;
            Scroll(up ? ScrollUpService : ScrollDownService, 1, attr, 1, 0, 23, 79);
            const int newRow = up ? 24 : 2;
            WriteText(newRow, 1 + static_cast<int>(random() % 40), "line " + std::to_string(step), attr);
            PlaceCursor(static_cast<int16_t>(newRow), static_cast<int16_t>(column));
            if (random() % 2 == 0) Present();
          }
        } else if (kind == 5) {
          // A repaint: the terminal may have lost its screen and its region.
          if (random() % 2 == 0)
            presenter_.shown = {};
          else
            PresenterResized(presenter_, ScreenRows, ScreenColumns);
        } else {
          WriteText(row, 1, std::string(80, ' '), attr);
        }
      }
      Present();
      ExpectTerminalShowsMemory("step " + std::to_string(step) + ", form " +
                                std::to_string(static_cast<int>(form)) +
                                (linuxConsole ? " on the Linux console" : ""));
      if (HasFatalFailure()) return;
    }
  }
}

TEST_F(PresenterTest, OnlyTheChangedCellsAreSent) {
  Start(TerminalEncoding::Utf8);
  std::mt19937 random(11);
  FillRandomly(random);
  Present();
  EXPECT_EQ(Present(), "") << "nothing changed";

  WriteText(10, 40, "Q", 0x1E);
  const std::string oneCell = Present();
  EXPECT_NE(oneCell.find('Q'), std::string::npos);
  EXPECT_LE(oneCell.size(), 24u) << "a cursor move, a colour and a glyph";

  // Two cells apart in one row: two short runs, not the cells between.
  WriteText(12, 5, "A", 0x1E);
  WriteText(12, 70, "B", 0x1E);
  EXPECT_LE(Present().size(), 48u);
  ExpectTerminalShowsMemory("after the small changes");
}

// Blanks that differ only in a foreground that does not show send nothing,
// and are taken as sent: else every later present would find the row
// changed and compare it cell by cell.
TEST_F(PresenterTest, ARowThatDiffersOnlyInABlanksForegroundIsRecordedAsSent) {
  Start(TerminalEncoding::Utf8);
  FillTextArea(0x17);
  Present();
  WriteText(14, 30, std::string(40, ' '), 0x1E);
  EXPECT_EQ(Present(), "");
  EXPECT_EQ(std::memcmp(&presenter_.shown.image[CellOffset(14, 1)], &ScreenMemory[CellOffset(14, 1)],
                        2 * ScreenColumns),
            0);
  // A glyph written there later shows in its own colour.
  WriteText(14, 40, "X", 0x1E);
  EXPECT_NE(Present().find('X'), std::string::npos);
  ExpectTerminalShowsMemory("after the blanks");
}

TEST_F(PresenterTest, MovingTheCursorCostsACursorMove) {
  Start(TerminalEncoding::Utf8);
  FillTextArea(27);
  PlaceCursor(5, 10);
  ShowCursor();
  Present();
  for (const auto& [row, column] : {std::pair{5, 11}, {6, 11}, {24, 80}, {2, 1}}) {
    PlaceCursor(static_cast<int16_t>(row), static_cast<int16_t>(column));
    EXPECT_LE(Present().size(), 8u) << row << "," << column;
    ExpectTerminalShowsMemory("cursor moved");
  }
  HideCursor();
  EXPECT_LE(Present().size(), 6u);
  ExpectTerminalShowsMemory("cursor hidden");
  SetCursorShape(0, 7);
  ShowCursor();
  Present();
  ExpectTerminalShowsMemory("block cursor");
}

// Where the way out could not put the shape back, the cursor keeps the
// terminal's own; once the terminal tells its shape, the next present sets it.
TEST_F(PresenterTest, TheCursorShapeIsSentOnlyOnceItMayBe) {
  Start(TerminalEncoding::Utf8);
  presenter_.shapeAllowed = false;
  PlaceCursor(5, 11);
  SetCursorShape(6, 7);
  ShowCursor();
  EXPECT_EQ(Present().find(" q"), std::string::npos);
  EXPECT_FALSE(presenter_.shapeChanged);
  presenter_.shapeAllowed = true;
  EXPECT_NE(Present().find("\x1B[3 q"), std::string::npos);
  EXPECT_TRUE(presenter_.shapeChanged);
}

TEST_F(PresenterTest, AOneRowScrollOfTheTextAreaSendsARegionScrollAndOneRow) {
  for (const bool linuxConsole : {false, true}) {
    for (const uint8_t service : {ScrollUpService, ScrollDownService}) {
      Start(TerminalEncoding::Utf8, linuxConsole);
      WriteText(1, 1, std::string(80, '='), 48);
      WriteText(25, 1, std::string(80, '-'), 48);
      FillTextArea(27);
      Present();
      Scroll(service, 1, 27, 1, 0, 23, 79);
      WriteText(service == ScrollUpService ? 24 : 2, 1, "The new line \xAD\xAE\xA2\xA0\xEF", 27);
      const std::string out = Present();
      const std::string context = std::string(service == ScrollUpService ? "up" : "down") +
                                  (linuxConsole ? " on the Linux console" : "");
      EXPECT_NE(out.find("\x1B[2;24r"), std::string::npos) << context;
      EXPECT_LT(out.size(), 200u) << context << ": one row, not 23";
      ExpectTerminalShowsMemory(context);
    }
  }
}

// Inside a scroll region xterm stops a relative move up or down at the
// region's edge (libvterm, which the other tests read the screen with, does
// not): with the text area's region kept after a scroll, a move from row 10
// to row 25 in one column, and from row 25 to row 1, must not be one.
TEST_F(PresenterTest, NoRelativeMoveCrossesTheEdgeOfAKeptScrollRegion) {
  Start(TerminalEncoding::Utf8);
  FillTextArea(27);
  Present();
  Scroll(ScrollUpService, 1, 27, 1, 0, 23, 79);
  WriteText(24, 1, "The new line", 27);
  const std::string scroll = Present();
  ASSERT_EQ(scroll.find("\x1B[r"), std::string::npos) << "the region is kept";
  WriteText(10, 5, "X", 27);
  WriteText(25, 6, "Y", 27);
  PlaceCursor(1, 7);
  ShowCursor();
  const std::string out = Present();
  for (const char* move : {"\x1B[15B", "\x1B[24A"}) EXPECT_EQ(out.find(move), std::string::npos) << out;
  ExpectTerminalShowsMemory("after the moves");
  // Without a region the same moves are the shortest.
  presenter_ = PresenterFor(ScreenRows, ScreenColumns, false);
  terminal_ = std::make_unique<EmulatedScreen>(ScreenRows, ScreenColumns);
  Present();
  WriteText(10, 5, "Z", 27);
  WriteText(25, 6, "W", 27);
  const std::string plain = Present();
  EXPECT_NE(plain.find("\x1B[15B"), std::string::npos) << plain;
  EXPECT_NE(plain.find("\x1B[24A"), std::string::npos) << plain;
}

// A resize (xterm then resets the region) or a resume may have changed the
// terminal's region: the repaint resets it, and the next scroll sets it.
TEST_F(PresenterTest, TheRegionIsSetAgainAfterTheTerminalMayHaveChangedIt) {
  for (const char* name : {"resize", "resume"}) {
    Start(TerminalEncoding::Utf8);
    FillTextArea(27);
    Present();
    for (int scroll = 0; scroll < 2; ++scroll) {
      Scroll(ScrollUpService, 1, 27, 1, 0, 23, 79);
      const std::string out = Present();
      EXPECT_EQ(out.find("\x1B[2;24r") != std::string::npos, scroll == 0) << name << " " << scroll;
    }
    if (name == std::string("resize"))
      PresenterResized(presenter_, ScreenRows, ScreenColumns);
    else
      presenter_.shown = {};
    EXPECT_EQ(Present().rfind("\x1B[r", 0), 0u) << name;
    Scroll(ScrollUpService, 1, 27, 1, 0, 23, 79);
    EXPECT_NE(Present().find("\x1B[2;24r"), std::string::npos) << name;
    ExpectTerminalShowsMemory(name);
  }
}

TEST_F(PresenterTest, ASmallTerminalShowsTheNoticeUntilItIsLargeEnough) {
  Start(TerminalEncoding::Utf8, false, 25, 80);
  FillTextArea(27);
  Present();
  for (const auto& [rows, columns] : {std::pair{20, 60}, {25, 79}, {24, 80}, {5, 20}}) {
    terminal_ = std::make_unique<EmulatedScreen>(rows, columns);
    PresenterResized(presenter_, rows, columns);
    Present();
    std::string shown;
    for (int row = 1; row <= rows; ++row) shown += terminal_->Row(row) + " ";
    EXPECT_NE(shown.find("at least 80 x 25"), std::string::npos) << rows << "x" << columns << ": " << shown;
    // The program goes on drawing; nothing of it shows.
    Scroll(ScrollUpService, 1, 27, 1, 0, 23, 79);
    WriteText(24, 1, "hidden", 27);
    EXPECT_EQ(Present(), "");
  }
  terminal_ = std::make_unique<EmulatedScreen>(25, 80);
  PresenterResized(presenter_, 25, 80);
  Present();
  ExpectTerminalShowsMemory("enlarged again");
}

TEST_F(PresenterTest, ALargerTerminalShowsTheScreenAtItsTopLeft) {
  Start(TerminalEncoding::Utf8, false, 30, 100);
  std::mt19937 random(5);
  FillRandomly(random);
  Present();
  Scroll(ScrollUpService, 1, 27, 1, 0, 23, 79);
  WriteText(24, 1, "new", 27);
  Present();
  ExpectTerminalShowsMemory("larger terminal");
  for (int row = 1; row <= 30; ++row) {
    for (int column = row <= 25 ? 81 : 1; column <= 100; ++column) {
      EXPECT_EQ(terminal_->Glyph(row, column), U' ') << row << "," << column;
      EXPECT_EQ(terminal_->Colours(row, column).background, -1) << row << "," << column;
    }
  }
}

TEST_F(PresenterTest, TheBellRingsAtThePresent) {
  Start(TerminalEncoding::Utf8);
  Present();
  PresenterBell(presenter_);
  EXPECT_EQ(Present(), "\a");
}

}  // namespace
