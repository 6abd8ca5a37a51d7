// The characters of CP866 text and, for those it lacks, the nearest ones it
// has: what a document saved in UTF-8 becomes when it is converted.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "document/document.h"
#include "screen/cp866_text.h"

namespace {

// The Latin letters with marks of U+00C0-U+00FF and U+0100-U+017F, as the
// plain letters they are built on; "*" where the nearest takes two letters.
constexpr std::string_view Latin1Letters = "AAAAAA*CEEEEIIIIDNOOOOOxOUUUUY**aaaaaa*ceeeeiiiidnooooo/ouuuuy*y";
constexpr std::string_view ExtendedALetters =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi**JjKkkLlLlLlLlLlNnNnNnnNnOoOoOo**RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
static_assert(Latin1Letters.size() == 0x40);
static_assert(ExtendedALetters.size() == 0x80);

struct Nearest {
  char32_t character;
  const char* text;
};

// Sorted by character. An empty text: the character shows nothing (a
// zero-width one), so nothing is written for it.
constexpr Nearest NearestText[] = {
    {0x00A0, " "},   {0x00A1, "!"},   {0x00A2, "c"},   {0x00A3, "GBP"}, {0x00A5, "JPY"},
    {0x00A6, "|"},   {0x00A8, "\""},  {0x00A9, "(C)"},
    {0x00AA, "a"},   {0x00AB, "<<"},  {0x00AC, "-"},   {0x00AD, ""},    {0x00AE, "(R)"},
    {0x00AF, "-"},   {0x00B1, "+-"},  {0x00B2, "2"},   {0x00B3, "3"},   {0x00B4, "'"},
    {0x00B5, "u"},   {0x00B6, "P"},   {0x00B8, ","},   {0x00B9, "1"},   {0x00BA, "o"},
    {0x00BB, ">>"},  {0x00BC, "1/4"}, {0x00BD, "1/2"}, {0x00BE, "3/4"}, {0x00BF, "?"},
    {0x00C6, "AE"},  {0x00DE, "Th"},  {0x00DF, "ss"},  {0x00E6, "ae"},  {0x00FE, "th"},
    {0x0132, "IJ"},  {0x0133, "ij"},  {0x0152, "OE"},  {0x0153, "oe"},
    {0x0406, "I"},   {0x0456, "i"},   {0x0490, "\x83"}, {0x0491, "\xA3"},
    {0x2000, " "},   {0x2001, " "},   {0x2002, " "},   {0x2003, " "},   {0x2004, " "},
    {0x2005, " "},   {0x2006, " "},   {0x2007, " "},   {0x2008, " "},   {0x2009, " "},
    {0x200A, " "},   {0x200B, ""},    {0x200C, ""},    {0x200D, ""},    {0x200E, ""},
    {0x200F, ""},    {0x2010, "-"},   {0x2011, "-"},   {0x2012, "-"},   {0x2013, "-"},
    {0x2014, "--"},  {0x2015, "--"},  {0x2016, "||"},  {0x2018, "'"},   {0x2019, "'"},
    {0x201A, ","},   {0x201B, "'"},   {0x201C, "\""},  {0x201D, "\""},  {0x201E, "\""},
    {0x201F, "\""},  {0x2020, "+"},   {0x2022, "\xF9"}, {0x2024, "."},  {0x2025, ".."},
    {0x2026, "..."}, {0x202F, " "},   {0x2030, "%o"},  {0x2032, "'"},   {0x2033, "\""},
    {0x2039, "<"},   {0x203A, ">"},   {0x2044, "/"},   {0x205F, " "},   {0x2060, ""},
    {0x20AC, "EUR"}, {0x20BD, "\xE0\xE3\xA1."},        {0x2122, "(TM)"}, {0x2190, "<-"},
    {0x2192, "->"},  {0x2194, "<->"}, {0x21D0, "<="},  {0x21D2, "=>"},  {0x2212, "-"},
    {0x2215, "/"},   {0x2217, "*"},   {0x2248, "~"},   {0x2260, "<>"},  {0x2264, "<="},
    {0x2265, ">="},  {0x25CF, "\xF9"}, {0x3000, " "},  {0xFEFF, ""},
};

constexpr bool Sorted() {
  for (std::size_t i = 1; i < std::size(NearestText); ++i)
    if (NearestText[i - 1].character >= NearestText[i].character) return false;
  return true;
}
static_assert(Sorted(), "the search needs the table sorted");

bool Before(const Nearest& entry, char32_t character) { return entry.character < character; }

// FFh, the no-break space, is never written: the viewer takes it for its
// colour switch.
bool AppendOwnByte(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
    return true;
  }
  // The Russian letters, most of a document, without the search.
  if (c >= U'А' && c <= U'п') {
    out += static_cast<char>(0x80 + (c - U'А'));
    return true;
  }
  if (c >= U'р' && c <= U'я') {
    out += static_cast<char>(0xE0 + (c - U'р'));
    return true;
  }
  // 80h to FEh: FFh is the no-break space.
  const auto end = Cp866Glyphs.begin() + 0xFF;
  const auto found = std::find(Cp866Glyphs.begin() + 0x80, end, c);
  if (found == end) return false;
  out += static_cast<char>(found - Cp866Glyphs.begin());
  return true;
}

// A letter with marks as its plain letter, "*" where the table has the text.
char PlainLetter(char32_t c) {
  if (c >= 0x00C0 && c <= 0x00FF) return Latin1Letters[c - 0x00C0];
  if (c >= 0x0100 && c <= 0x017F) return ExtendedALetters[c - 0x0100];
  return '\0';
}

}  // namespace

bool AppendCp866(char32_t character, std::string& out) {
  if (AppendOwnByte(character, out)) return true;
  const char plain = PlainLetter(character);
  if (plain != '\0' && plain != '*') {
    out += plain;
    return false;
  }
  const auto found = std::lower_bound(std::begin(NearestText), std::end(NearestText), character, Before);
  out += found != std::end(NearestText) && found->character == character ? found->text : "?";
  return false;
}
