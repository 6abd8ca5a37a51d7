/* The floor of a start-up: only the work that a viewer of this document
 * cannot leave out before its contents are on the screen. One read of the
 * file, the line ends found by memchr, the heading test on every stored
 * line, the contents rows, and two full coloured 80 x 25 screens sent as
 * UTF-8 (the loading frame, then the contents); then it ends. Its
 * instruction count, taken the same way as the viewer's, is the least a
 * start-up can cost.
 *
 * The heading test is a plain one: a number of digits and at most one point
 * at the start, a blank, and none of the 21 fragments of ordinary text. The
 * title row shows how many entries it found, for the bench to check.
 *
 * Usage: floor DOCUMENT; exit status 0, or 1 when the document cannot be
 * read or holds too many lines. */
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

enum {
  Rows = 25,
  Columns = 80,
  MaxBytes = 131072,
  MaxStored = 2456,
  TitleLines = 8,
  DroppedLines = 27,
  HeaderRows = 10,
  FirstTextRow = 2,
  LastTextRow = 24,
  CursorRow = 12,
  StatusAttr = 0x30,
  TextAttr = 0x1B,
  MarkAttr = 0x1E,
  InfoAttr = 0x70,
  ShadowAttr = 0x00,
  KeyAttr = 0x07
};

struct Cell {
  unsigned char glyph;
  unsigned char attr;
};

static char document[MaxBytes + 1];
static char rows[MaxStored + HeaderRows + 1][Columns];
static int rowCount;
static struct Cell screen[Rows][Columns];
/* Room for every cell as three bytes and a colour change, and the moves. */
static char output[Rows * Columns * 14 + Rows * 8 + 64];

/* The fragments, grouped by their first byte: every one begins with a
 * digit, so only digits in a line need a look. */
struct Fragment {
  size_t length;
  const char* text;
};
#define FRAGMENT(text) {sizeof text - 1, text}
static const struct Fragment Fragments[10][6] = {
    {FRAGMENT("03.00"), FRAGMENT("05:30")},
    {FRAGMENT("1:"), FRAGMENT("11,"), FRAGMENT("1)"), FRAGMENT("100 "), FRAGMENT("13 \xE1\xA5\xAD")},
    {FRAGMENT("2)"), FRAGMENT("23.00")},
    {FRAGMENT("3)"), FRAGMENT("31/12")},
    {FRAGMENT("4)")},
    {FRAGMENT("5,"), FRAGMENT("5)"), FRAGMENT("50%")},
    {FRAGMENT("6 and 7"), FRAGMENT("6)")},
    {FRAGMENT("7)")},
    {FRAGMENT("8)")},
    {FRAGMENT("9,"), FRAGMENT("9 \xA8")},
};

static int IsDigit(char c) { return (unsigned char)(c - '0') < 10; }

static int HasFragment(const char* text, size_t length) {
  for (size_t at = 0; at < length; ++at) {
    if (!IsDigit(text[at])) continue;
    const size_t left = length - at;
    for (const struct Fragment* fragment = Fragments[text[at] - '0']; fragment->length != 0; ++fragment)
      if (fragment->length <= left && text[at + 1] == fragment->text[1] &&
          memcmp(text + at + 2, fragment->text + 2, fragment->length - 2) == 0)
        return 1;
  }
  return 0;
}

/* CP866 capitals: Latin, Cyrillic а to п and р to я, ё; Latin Y as
 * Cyrillic У, as a contents row shows it. */
static unsigned char capitals[256];

static void MakeLetterTables(void) {
  for (int c = 0; c < 256; ++c) {
    int capital = c;
    if (c >= 'a' && c <= 'z') capital = c - 32;
    if (c >= 0xA0 && c <= 0xAF) capital = c - 0x20;
    if (c >= 0xE0 && c <= 0xEF) capital = c - 0x50;
    if (c == 0xF1) capital = 0xF0;
    capitals[c] = (unsigned char)(capital == 'Y' ? 0x93 : capital);
  }
}

static void StoreRow(char* row, const char* text, size_t length) {
  memset(row, ' ', Columns);
  memcpy(row, text, length < Columns ? length : Columns);
}

/* A heading becomes its first three characters, ". ", and its text from the
 * fifth on without leading blanks; a top-level one in capitals, a
 * sub-heading behind three blanks; Latin Y as Cyrillic У. */
static void ScanHeading(const char* line, size_t length) {
  while (length > 0 && *line == ' ') ++line, --length;
  while (length > 0 && line[length - 1] == ' ') --length;
  size_t at = 0;
  int nonZero = 0, fractionNonZero = 0, point = 0;
  for (; at < length && (IsDigit(line[at]) || (line[at] == '.' && !point)); ++at) {
    if (line[at] == '.')
      point = 1;
    else if (line[at] != '0')
      nonZero = 1, fractionNonZero |= point;
  }
  if (!nonZero) return;
  if (line[length - 1] == '.') --length;
  if (memchr(line, ' ', length) == NULL || HasFragment(line, length) || length < 4) return;
  const int topLevel = !fractionNonZero;
  /* Only what the 80 columns of the row show. */
  char text[Columns];
  size_t size = 0;
  if (!topLevel) {
    memset(text, ' ', 3);
    size = 3;
  }
  memcpy(text + size, line, 3);
  size += 3;
  text[size++] = '.';
  text[size++] = ' ';
  size_t rest = 4;
  while (rest < length && line[rest] == ' ') ++rest;
  const size_t title = length - rest < Columns - size ? length - rest : Columns - size;
  memcpy(text + size, line + rest, title);
  size += title;
  if (topLevel) {
    for (size_t index = 0; index < size; ++index) text[index] = (char)capitals[(unsigned char)text[index]];
  } else {
    for (char* y = memchr(text, 'Y', size); y != NULL; y = memchr(y + 1, 'Y', size - (size_t)(y + 1 - text)))
      *y = '\x93';
  }
  StoreRow(rows[++rowCount], text, size);
}

/* The stored lines: file lines 1 to 8, then from 36 on; 0 when there are
 * too many. */
static int ScanDocument(size_t size) {
  const char* at = document;
  const char* end = document + size;
  int fileLine = 0, stored = 0;
  StoreRow(rows[1], "", 0);
  StoreRow(rows[HeaderRows], "", 0);
  rowCount = HeaderRows;
  while (at < end) {
    const char* cr = memchr(at, '\r', (size_t)(end - at));
    const char* lineEnd = cr != NULL ? cr : end;
    ++fileLine;
    if (fileLine <= TitleLines || fileLine > TitleLines + DroppedLines) {
      if (++stored > MaxStored) return 0;
      if (stored <= TitleLines) StoreRow(rows[stored + 1], at, (size_t)(lineEnd - at));
      ScanHeading(at, (size_t)(lineEnd - at));
    }
    at = lineEnd + (lineEnd < end ? 1 : 0);
    if (at < end && *at == '\n') ++at;
  }
  return 1;
}

static void Fill(int top, int left, int bottom, int right, unsigned char attr) {
  for (int row = top; row <= bottom; ++row)
    for (int column = left; column <= right; ++column) screen[row - 1][column - 1] = (struct Cell){' ', attr};
}

static void Put(int row, int column, const char* text, unsigned char attr) {
  for (; *text != '\0' && column <= Columns; ++text, ++column)
    screen[row - 1][column - 1] = (struct Cell){(unsigned char)*text, attr};
}

static void Frame(const char* title) {
  Fill(1, 1, 1, Columns, StatusAttr);
  Put(1, 1, title, StatusAttr);
  Fill(FirstTextRow, 1, LastTextRow, Columns, TextAttr);
  static const char* const Numbers[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
  static const char* const Keys[] = {"Help", "", "", "", "Copy", "", "Search", "", "", "Quit"};
  int column = 1;
  for (int key = 0; key < 10; ++key) {
    Put(Rows, column, Numbers[key], KeyAttr);
    column += key < 9 ? 1 : 2;
    Fill(Rows, column, Rows, column + 5, StatusAttr);
    Put(Rows, column, Keys[key], StatusAttr);
    column += 7;
  }
}

static void LoadingScreen(void) {
  Frame("Policy Viewer: LOADING...");
  Fill(6, 28, 11, 53, InfoAttr);
  Fill(7, 54, 12, 55, ShadowAttr);
  Fill(12, 30, 12, 53, ShadowAttr);
  Put(7, 31, "\xC9\xCD\xCD\xCD\xCD\xCD\xCD Load \xCD\xCD\xCD\xCD\xCD\xCD\xBB", InfoAttr);
  Put(8, 31, "\xBA Reading the file \xBA", InfoAttr);
  Put(9, 31, "\xBA     k73qv.txt    \xBA", InfoAttr);
  Put(10, 31, "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC", InfoAttr);
}

static void ContentsScreen(void) {
  char title[Columns + 1];
  snprintf(title, sizeof title, "Policy Viewer: CONTENTS%38d entries", rowCount - HeaderRows);
  Frame(title);
  for (int row = FirstTextRow; row <= LastTextRow && row - 1 <= rowCount; ++row)
    for (int column = 1; column <= Columns; ++column)
      screen[row - 1][column - 1] = (struct Cell){(unsigned char)rows[row - 1][column - 1], TextAttr};
  Fill(CursorRow, 1, CursorRow, Columns, MarkAttr);
  for (int column = 1; column <= Columns; ++column)
    screen[CursorRow - 1][column - 1].glyph = (unsigned char)rows[CursorRow - 1][column - 1];
}

/* Every CP866 byte as UTF-8 (the control bytes as blanks). */
static const struct {
  unsigned char length;
  char bytes[3];
} Glyphs[256] = {
    {1, " "}, {1, " "}, {1, " "}, {1, " "}, {1, " "}, {1, " "}, {1, " "}, {1, " "}, {1, " "}, {1, " "},
    {1, " "}, {1, " "}, {1, " "}, {1, " "}, {1, " "}, {1, " "}, {1, " "}, {1, " "}, {1, " "}, {1, " "},
    {1, " "}, {1, " "}, {1, " "}, {1, " "}, {1, " "}, {1, " "}, {1, " "}, {1, " "}, {1, " "}, {1, " "},
    {1, " "}, {1, " "}, {1, " "}, {1, "!"}, {1, "\""}, {1, "#"}, {1, "$"}, {1, "%"}, {1, "&"}, {1, "'"},
    {1, "("}, {1, ")"}, {1, "*"}, {1, "+"}, {1, ","}, {1, "-"}, {1, "."}, {1, "/"}, {1, "0"}, {1, "1"},
    {1, "2"}, {1, "3"}, {1, "4"}, {1, "5"}, {1, "6"}, {1, "7"}, {1, "8"}, {1, "9"}, {1, ":"}, {1, ";"},
    {1, "<"}, {1, "="}, {1, ">"}, {1, "?"}, {1, "@"}, {1, "A"}, {1, "B"}, {1, "C"}, {1, "D"}, {1, "E"},
    {1, "F"}, {1, "G"}, {1, "H"}, {1, "I"}, {1, "J"}, {1, "K"}, {1, "L"}, {1, "M"}, {1, "N"}, {1, "O"},
    {1, "P"}, {1, "Q"}, {1, "R"}, {1, "S"}, {1, "T"}, {1, "U"}, {1, "V"}, {1, "W"}, {1, "X"}, {1, "Y"},
    {1, "Z"}, {1, "["}, {1, "\\"}, {1, "]"}, {1, "^"}, {1, "_"}, {1, "`"}, {1, "a"}, {1, "b"}, {1, "c"},
    {1, "d"}, {1, "e"}, {1, "f"}, {1, "g"}, {1, "h"}, {1, "i"}, {1, "j"}, {1, "k"}, {1, "l"}, {1, "m"},
    {1, "n"}, {1, "o"}, {1, "p"}, {1, "q"}, {1, "r"}, {1, "s"}, {1, "t"}, {1, "u"}, {1, "v"}, {1, "w"},
    {1, "x"}, {1, "y"}, {1, "z"}, {1, "{"}, {1, "|"}, {1, "}"}, {1, "~"}, {1, ""}, {2, "\xD0\x90"},
    {2, "\xD0\x91"}, {2, "\xD0\x92"}, {2, "\xD0\x93"}, {2, "\xD0\x94"}, {2, "\xD0\x95"}, {2, "\xD0\x96"},
    {2, "\xD0\x97"}, {2, "\xD0\x98"}, {2, "\xD0\x99"}, {2, "\xD0\x9A"}, {2, "\xD0\x9B"}, {2, "\xD0\x9C"},
    {2, "\xD0\x9D"}, {2, "\xD0\x9E"}, {2, "\xD0\x9F"}, {2, "\xD0\xA0"}, {2, "\xD0\xA1"}, {2, "\xD0\xA2"},
    {2, "\xD0\xA3"}, {2, "\xD0\xA4"}, {2, "\xD0\xA5"}, {2, "\xD0\xA6"}, {2, "\xD0\xA7"}, {2, "\xD0\xA8"},
    {2, "\xD0\xA9"}, {2, "\xD0\xAA"}, {2, "\xD0\xAB"}, {2, "\xD0\xAC"}, {2, "\xD0\xAD"}, {2, "\xD0\xAE"},
    {2, "\xD0\xAF"}, {2, "\xD0\xB0"}, {2, "\xD0\xB1"}, {2, "\xD0\xB2"}, {2, "\xD0\xB3"}, {2, "\xD0\xB4"},
    {2, "\xD0\xB5"}, {2, "\xD0\xB6"}, {2, "\xD0\xB7"}, {2, "\xD0\xB8"}, {2, "\xD0\xB9"}, {2, "\xD0\xBA"},
    {2, "\xD0\xBB"}, {2, "\xD0\xBC"}, {2, "\xD0\xBD"}, {2, "\xD0\xBE"}, {2, "\xD0\xBF"}, {3, "\xE2\x96\x91"},
    {3, "\xE2\x96\x92"}, {3, "\xE2\x96\x93"}, {3, "\xE2\x94\x82"}, {3, "\xE2\x94\xA4"}, {3, "\xE2\x95\xA1"},
    {3, "\xE2\x95\xA2"}, {3, "\xE2\x95\x96"}, {3, "\xE2\x95\x95"}, {3, "\xE2\x95\xA3"}, {3, "\xE2\x95\x91"},
    {3, "\xE2\x95\x97"}, {3, "\xE2\x95\x9D"}, {3, "\xE2\x95\x9C"}, {3, "\xE2\x95\x9B"}, {3, "\xE2\x94\x90"},
    {3, "\xE2\x94\x94"}, {3, "\xE2\x94\xB4"}, {3, "\xE2\x94\xAC"}, {3, "\xE2\x94\x9C"}, {3, "\xE2\x94\x80"},
    {3, "\xE2\x94\xBC"}, {3, "\xE2\x95\x9E"}, {3, "\xE2\x95\x9F"}, {3, "\xE2\x95\x9A"}, {3, "\xE2\x95\x94"},
    {3, "\xE2\x95\xA9"}, {3, "\xE2\x95\xA6"}, {3, "\xE2\x95\xA0"}, {3, "\xE2\x95\x90"}, {3, "\xE2\x95\xAC"},
    {3, "\xE2\x95\xA7"}, {3, "\xE2\x95\xA8"}, {3, "\xE2\x95\xA4"}, {3, "\xE2\x95\xA5"}, {3, "\xE2\x95\x99"},
    {3, "\xE2\x95\x98"}, {3, "\xE2\x95\x92"}, {3, "\xE2\x95\x93"}, {3, "\xE2\x95\xAB"}, {3, "\xE2\x95\xAA"},
    {3, "\xE2\x94\x98"}, {3, "\xE2\x94\x8C"}, {3, "\xE2\x96\x88"}, {3, "\xE2\x96\x84"}, {3, "\xE2\x96\x8C"},
    {3, "\xE2\x96\x90"}, {3, "\xE2\x96\x80"}, {2, "\xD1\x80"}, {2, "\xD1\x81"}, {2, "\xD1\x82"},
    {2, "\xD1\x83"}, {2, "\xD1\x84"}, {2, "\xD1\x85"}, {2, "\xD1\x86"}, {2, "\xD1\x87"}, {2, "\xD1\x88"},
    {2, "\xD1\x89"}, {2, "\xD1\x8A"}, {2, "\xD1\x8B"}, {2, "\xD1\x8C"}, {2, "\xD1\x8D"}, {2, "\xD1\x8E"},
    {2, "\xD1\x8F"}, {2, "\xD0\x81"}, {2, "\xD1\x91"}, {2, "\xD0\x84"}, {2, "\xD1\x94"}, {2, "\xD0\x87"},
    {2, "\xD1\x97"}, {2, "\xD0\x8E"}, {2, "\xD1\x9E"}, {2, "\xC2\xB0"}, {3, "\xE2\x88\x99"}, {2, "\xC2\xB7"},
    {3, "\xE2\x88\x9A"}, {3, "\xE2\x84\x96"}, {2, "\xC2\xA4"}, {3, "\xE2\x96\xA0"}, {2, "\xC2\xA0"},
};

/* The PC's colour order (1 blue, 4 red) in ANSI's (1 red, 4 blue). */
static const int Ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

static size_t Number(int value, char* out) {
  if (value < 10) {
    out[0] = (char)('0' + value);
    return 1;
  }
  out[0] = (char)('0' + value / 10);
  out[1] = (char)('0' + value % 10);
  return 2;
}

/* The whole screen in one write: each row from its first column, a colour
 * change wherever the attribute changes. */
static int Present(void) {
  char* out = output;
  int attr = -1;
  for (int row = 0; row < Rows; ++row) {
    *out++ = '\x1B';
    *out++ = '[';
    out += Number(row + 1, out);
    *out++ = 'H';
    for (int column = 0; column < Columns; ++column) {
      const struct Cell cell = screen[row][column];
      if (cell.attr != attr) {
        attr = cell.attr;
        *out++ = '\x1B';
        *out++ = '[';
        out += Number(((attr & 8) ? 90 : 30) + Ansi[attr & 7], out);
        *out++ = ';';
        out += Number(40 + Ansi[attr >> 4 & 7], out);
        *out++ = 'm';
      }
      memcpy(out, Glyphs[cell.glyph].bytes, 3);
      out += Glyphs[cell.glyph].length;
    }
  }
  const size_t size = (size_t)(out - output);
  for (size_t sent = 0; sent < size;) {
    const ssize_t done = write(STDOUT_FILENO, output + sent, size - sent);
    if (done < 0) return 0;
    sent += (size_t)done;
  }
  return 1;
}

int main(int argc, char** argv) {
  static const char Start[] = "\x1B[?1049h\x1B[?7l\x1B[?25l";
  if (argc != 2 || write(STDOUT_FILENO, Start, sizeof Start - 1) < 0) return 1;
  MakeLetterTables();
  LoadingScreen();
  if (!Present()) return 1;
  const int file = open(argv[1], O_RDONLY);
  if (file < 0) return 1;
  const ssize_t size = read(file, document, sizeof document);
  close(file);
  if (size < 0 || size > MaxBytes || !ScanDocument((size_t)size)) return 1;
  ContentsScreen();
  return Present() ? 0 : 1;
}
