// Documents as editors save them: how their form is told, and what the
// conversion into CP866 with CR LF writes and reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/document.h"

namespace {

TEST(TextFormTest, TellsUtf8AndLineFeedsAlone) {
  struct Case {
    const char* name;
    std::string bytes;
    bool utf8, byteOrderMark, lineFeedsOnly;
  };
  // Plain ASCII counts as UTF-8 only behind a byte-order mark, and a single malformed sequence
  // makes the whole text not UTF-8. C0 AF would be a two-byte form of the slash, and ED A0 80
  // would be U+D800. One carriage return before the Ctrl-Z is enough to make lineFeedsOnly false.
  const Case cases[] = {
      {"ASCII with CR LF", "one\r\ntwo\r\n", false, false, false},
      {"ASCII with line feeds", "one\ntwo\n", false, false, true},
      {"ASCII with carriage returns", "one\rtwo\r", false, false, false},
      {"CP866 Cyrillic", "\x8F\xE0\xA0\xA2\xA8\xAB\xA0 \x8F\xE0\xA0\xA2\r\n", false, false, false},
      {"UTF-8 Cyrillic", "Правила\r\n", true, false, false},
      {"UTF-8 with line feeds", "Правила\n", true, false, true},
      {"a byte-order mark, ASCII after it", "\xEF\xBB\xBFone\n", true, true, true},
      {"valid UTF-8 only before a bad byte", "Правила \x8F\r\n", false, false, false},
      {"an overlong form", "\xC0\xAF\r\n", false, false, false},
      {"a surrogate", "\xED\xA0\x80\r\n", false, false, false},
      {"a character cut at the end", "\xD0", false, false, false},
      {"a carriage return after a Ctrl-Z is not read", "one\ntwo\n\x1A\r\n", false, false, true},
  };
  for (const Case& c : cases) {
    const TextForm form = FormOfText(c.bytes);
    EXPECT_EQ(form.utf8, c.utf8) << c.name;
    EXPECT_EQ(form.byteOrderMark, c.byteOrderMark) << c.name;
    EXPECT_EQ(form.lineFeedsOnly, c.lineFeedsOnly) << c.name;
  }
}

std::string Replaced(const std::vector<LineReplacements>& lines) {
  std::string text;
  for (const LineReplacements& line : lines) {
    text += "line " + std::to_string(line.lineNo) + ":";
    for (const std::string& replaced : line.replaced) text += " " + replaced + ";";
    text += "\n";
  }
  return text;
}

TEST(ConvertDocumentTest, WritesCp866WithCrLfAndTellsEachLineWithACharacterReplaced) {
  struct Case {
    const char* name;
    // The NUL case gives its lengths, 7 and 9, because a NUL would end a string built from the
    // bare literal. Its literal is split so that the c is not read as a further hex digit of \x1A.
    std::string bytes;
    // False means the bytes are CP866 already: they are kept, FFh, NUL and Ctrl-Z included, and
    // just the line ends change.
    bool fromUtf8;
    std::string converted;
    // Empty when nothing was replaced. A character is told once a line, so the doubled Chinese one
    // gives two question marks but one note.
    std::string replaced;
  };
  // In the mixed case CR LF is one line end but LF CR is two, so an empty line comes between d and
  // e. A last line without an end is given none.
  const Case cases[] = {
      {"UTF-8 with a byte-order mark and CR LF", "\xEF\xBB\xBFПравила\r\nЁж\r\n", true,
       "\x8F\xE0\xA0\xA2\xA8\xAB\xA0\r\n\xF0\xA6\r\n", ""},
      {"UTF-8 with line feeds", "я\nЯ\n", true, "\xEF\r\n\x9F\r\n", ""},
      {"UTF-8 with carriage returns", "a\rb\r", true, "a\r\nb\r\n", ""},
      {"mixed line ends, one each", "a\r\nb\nc\rd\n\re", true, "a\r\nb\r\nc\r\nd\r\n\r\ne", ""},
      {"box drawing and the signs CP866 has", "═─│░█ № ° ∙ ·", true, "\xCD\xC4\xB3\xB0\xDB \xFC \xF8 \xF9 \xFA",
       ""},
      {"quotes and dashes", "«Фидо» — сеть\n“x” – ‘y’…", true,
       "<<\x94\xA8\xA4\xAE>> -- \xE1\xA5\xE2\xEC\r\n\"x\" - 'y'...",
       "line 1: U+00AB as \"<<\"; U+00BB as \">>\"; U+2014 as \"--\";\n"
       "line 2: U+201C as \"\"\"; U+201D as \"\"\"; U+2013 as \"-\"; U+2018 as \"'\"; U+2019 as \"'\"; U+2026 as "
       "\"...\";\n"},
      {"a no-break space, never FFh", "a\u00A0b\r\nc\r\n\u00A0", true, "a b\r\nc\r\n ",
       "line 1: U+00A0 (no-break space) as a blank;\nline 3: U+00A0 (no-break space) as a blank;\n"},
      {"Latin letters with marks, Ukrainian letters", "Müller Łódź іґ", true, "Muller Lodz i\xA3",
       "line 1: U+00FC as \"u\"; U+0141 as \"L\"; U+00F3 as \"o\"; U+017A as \"z\"; U+0456 as \"i\"; U+0491 as "
       "\"\xA3\";\n"},
      {"a character without a nearest one, told once a line", "中中\n中", true, "??\r\n?",
       "line 1: U+4E2D as \"?\";\nline 2: U+4E2D as \"?\";\n"},
      {"a zero-width space left out", "a\u200Bb", true, "ab", "line 1: U+200B left out;\n"},
      {"a byte that is no UTF-8 after a byte-order mark", "\xEF\xBB\xBFok\xFF\r\n", true, "ok?\r\n",
       "line 1: the byte FFh, no UTF-8, as \"?\";\n"},
      {"CP866 keeps its bytes, FFh too", "\x8F\xFF\xE0\n\xFF\r", false, "\x8F\xFF\xE0\r\n\xFF\r\n", ""},
      {"NUL and Ctrl-Z stay", std::string("a\0b\n\x1A" "c\n", 7), false, std::string("a\0b\r\n\x1A" "c\r\n", 9),
       ""},
  };
  for (const Case& c : cases) {
    std::vector<LineReplacements> replacements;
    EXPECT_EQ(ConvertToDocument(c.bytes, c.fromUtf8, &replacements), c.converted) << c.name;
    EXPECT_EQ(Replaced(replacements), c.replaced) << c.name;
  }
}

TEST(ConvertDocumentTest, ANameInUtf8ShowsInCp866AndAnyOtherAsItIs) {
  EXPECT_EQ(Cp866OfText("политика.txt"), "\xAF\xAE\xAB\xA8\xE2\xA8\xAA\xA0.txt");
  // ASCII is left byte for byte, the escape byte included. AF AE AB are continuation bytes without
  // a lead byte, so that name is not UTF-8 and comes back unchanged too.
  EXPECT_EQ(Cp866OfText("doc\x1B[31m.txt"), "doc\x1B[31m.txt");
  EXPECT_EQ(Cp866OfText("\xAF\xAE\xAB"), "\xAF\xAE\xAB");
}

}  // namespace
