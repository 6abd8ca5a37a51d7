#include <gtest/gtest.h>
#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <cstdint>
#include <string>
#include <vector>

#include "screen/screen.h"

namespace {

std::string Converted(std::string text, int16_t mode) {
  ConvertCase(text, mode);
  return text;
}

std::string AllBytes() {
  std::string bytes;
  for (int code = 0; code < 256; ++code) bytes.push_back(static_cast<char>(code));
  return bytes;
}

// "Ёлка, Раздел 3.1: echo ═ Єє" in CP866.
const std::string Example = "\xF0\xAB\xAA\xA0, \x90\xA0\xA7\xA4\xA5\xAB 3.1: echo \xCD \xF2\xF3";

TEST(ConvertCaseTest, ConvertsTheWorkedExample) {
  EXPECT_EQ(Converted(Example, Capitals), "\xF0\x8B\x8A\x80, \x90\x80\x87\x84\x85\x8B 3.1: ECHO \xCD \xF2\xF3");
  EXPECT_EQ(Converted(Example, SmallLetters), "\xF1\xAB\xAA\xA0, \xE0\xA0\xA7\xA4\xA5\xAB 3.1: echo \xCD \xF2\xF3");
}

TEST(ConvertCaseTest, OnlyTheLowByteOfTheModeCounts) {
  const std::string capitals = Converted(Example, Capitals);
  const std::string smalls = Converted(Example, SmallLetters);
  const std::vector<std::pair<int16_t, std::string>> cases = {
      {3, capitals}, {-1, capitals}, {255, capitals}, {257, capitals}, {256, smalls}, {-256, smalls}};
  for (const auto& [mode, expected] : cases) EXPECT_EQ(Converted(Example, mode), expected) << mode;
  EXPECT_EQ(Converted("ab", 258), "Ab");
}

TEST(ConvertCaseTest, ModeTwoCapitalisesTheFirstLetterAfterEveryNonLetter) {
  // "ёЛКА,раздел  ПЯТЬ" -> "Ёлка,Раздел  Пять"
  EXPECT_EQ(Converted("\xF1\x8B\x8A\x80,\xE0\xA0\xA7\xA4\xA5\xAB  \x8F\x9F\x92\x9C", WordCapitals),
            "\xF0\xAB\xAA\xA0,\x90\xA0\xA7\xA4\xA5\xAB  \x8F\xEF\xE2\xEC");
  EXPECT_EQ(Converted("hELLO wORLD-x 2go", WordCapitals), "Hello World-X 2Go");
  // The pseudo-graphics are no letters, so a letter after one is a capital.
  EXPECT_EQ(Converted("a\xCD" "b\xF2" "c", WordCapitals), "A\xCD" "B\xF2" "C");
}

TEST(ConvertCaseTest, KeepsLengthTrailingBlanksAndTextAlreadyInCase) {
  std::string empty;
  ConvertCase(empty, Capitals);
  EXPECT_EQ(empty, "");
  const std::string record = "echo" + std::string(76, ' ');
  EXPECT_EQ(Converted(record, Capitals), "ECHO" + std::string(76, ' '));
  const std::string capitals = Converted(AllBytes(), Capitals);
  const std::string smalls = Converted(AllBytes(), SmallLetters);
  EXPECT_EQ(Converted(capitals, Capitals), capitals);
  EXPECT_EQ(Converted(smalls, SmallLetters), smalls);
  EXPECT_EQ(Converted(capitals, SmallLetters), smalls);
  EXPECT_EQ(Converted(smalls, Capitals), capitals);
}

TEST(ConvertCaseTest, NeverChangesPseudoGraphicsOrTheBytesFromF2h) {
  for (int code = 0; code < 256; ++code) {
    if (!(code >= 0xB0 && code <= 0xDF) && code < 0xF2) continue;
    const std::string byte(1, static_cast<char>(code));
    for (const int16_t mode : {SmallLetters, Capitals, WordCapitals}) EXPECT_EQ(Converted(byte, mode), byte) << code << " mode " << mode;
  }
}

// The Unicode case of a CP866 byte, through the C library's iconv and case
// tables; the byte itself when its Unicode case has no CP866 code.
class UnicodeCase {
 public:
  UnicodeCase() {
    toUnicode = iconv_open("UTF-32LE", "CP866");
    fromUnicode = iconv_open("CP866", "UTF-32LE");
    locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  }
  ~UnicodeCase() {
    if (toUnicode != reinterpret_cast<iconv_t>(-1)) iconv_close(toUnicode);
    if (fromUnicode != reinterpret_cast<iconv_t>(-1)) iconv_close(fromUnicode);
    if (locale != nullptr) freelocale(locale);
  }
  bool Ready() const {
    return toUnicode != reinterpret_cast<iconv_t>(-1) && fromUnicode != reinterpret_cast<iconv_t>(-1) &&
           locale != nullptr;
  }
  unsigned char Of(unsigned char byte, bool capital) {
    char in[1] = {static_cast<char>(byte)};
    uint32_t unicode = 0;
    if (!Convert(toUnicode, in, 1, reinterpret_cast<char*>(&unicode), 4)) return byte;
    unicode = capital ? towupper_l(unicode, locale) : towlower_l(unicode, locale);
    char out[1] = {0};
    if (!Convert(fromUnicode, reinterpret_cast<char*>(&unicode), 4, out, 1)) return byte;
    return static_cast<unsigned char>(out[0]);
  }

 private:
  static bool Convert(iconv_t converter, char* in, std::size_t inSize, char* out, std::size_t outSize) {
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    return iconv(converter, &in, &inSize, &out, &outSize) != static_cast<std::size_t>(-1) && inSize == 0;
  }
  iconv_t toUnicode;
  iconv_t fromUnicode;
  locale_t locale;
};

TEST(ConvertCaseTest, AgreesWithUnicodeCaseMappingBelowF2h) {
  UnicodeCase unicode;
  ASSERT_TRUE(unicode.Ready());
  int letters = 0;
  for (int code = 0; code < 0xF2; ++code) {
    const unsigned char byte = static_cast<unsigned char>(code);
    const std::string text(1, static_cast<char>(byte));
    EXPECT_EQ(static_cast<unsigned char>(Converted(text, Capitals)[0]), unicode.Of(byte, true)) << code;
    EXPECT_EQ(static_cast<unsigned char>(Converted(text, SmallLetters)[0]), unicode.Of(byte, false)) << code;
    if (unicode.Of(byte, true) != unicode.Of(byte, false)) ++letters;
  }
  // A..Z, a..z, the 33 Russian letters in both cases.
  EXPECT_EQ(letters, 2 * 26 + 2 * 33);
  // Unicode gives Є є Ї ї Ў ў a case; this program keeps them as they are.
  EXPECT_EQ(unicode.Of(0xF3, true), 0xF2);
}

TEST(TrimBlanksTest, RemovesBlanksOnlyFromTheChosenEnds) {
  EXPECT_EQ(TrimLeadingBlanks("  a b  "), "a b  ");
  EXPECT_EQ(TrimTrailingBlanks("  a b  "), "  a b");
  EXPECT_EQ(TrimBlanks("  a b  "), "a b");
  EXPECT_EQ(TrimBlanks("\t a\xFF \t"), "\t a\xFF \t");
  for (const std::string& blanks : {std::string(), std::string(80, ' ')}) {
    EXPECT_EQ(TrimLeadingBlanks(blanks), "");
    EXPECT_EQ(TrimTrailingBlanks(blanks), "");
    EXPECT_EQ(TrimBlanks(blanks), "");
  }
}

}  // namespace
