/*
 * Pins down how ConvertCase changes CP866 text and how the three trim functions cut blanks.
 * Converted wraps the in-place call so that an input can stand beside its result in one
 * expectation. One worked example in both cases serves the mode tests, while sweeps over byte
 * values compare the conversion with itself and with the system's Unicode case tables. Those
 * tables are asked through UnicodeCaseOf, so the expected letters don't come from the code under
 * test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "screen/screen.h"
#include "system_charset.h"

namespace {

// The text is taken by value, so a shared constant such as Example stays as it was while
// ConvertCase works on the copy.
std::string Converted(std::string text, int16_t mode) {
  ConvertCase(text, mode);
  return text;
}

std::string AllBytes() {
  std::string bytes;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
  // loop.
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
  // Low byte 0 gives small letters: 256 is 0100h and -256 is FF00h. Low bytes 1, 3 and FFh all
  // give capitals.
  const std::vector<std::pair<int16_t, std::string>> cases = {
      {3, capitals}, {-1, capitals}, {255, capitals}, {257, capitals}, {256, smalls}, {-256, smalls}};
  for (const auto& [mode, expected] : cases) EXPECT_EQ(Converted(Example, mode), expected) << mode;
  // 258 is 0102h, so its low byte is 2, the mode that capitalises words.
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
  // Converting twice must equal converting once, and the next two checks show that the earlier
  // case of a text leaves no trace.
  EXPECT_EQ(Converted(capitals, Capitals), capitals);
  EXPECT_EQ(Converted(smalls, SmallLetters), smalls);
  EXPECT_EQ(Converted(capitals, SmallLetters), smalls);
  EXPECT_EQ(Converted(smalls, Capitals), capitals);
}

TEST(ConvertCaseTest, NeverChangesPseudoGraphicsOrTheBytesFromF2h) {
  for (int code = 0; code < 256; ++code) {
    // Skips all but B0h to DFh and F2h to FFh, the ranges that must stay as they are in every
    // mode.
    if (!(code >= 0xB0 && code <= 0xDF) && code < 0xF2) continue;
    const std::string byte(1, static_cast<char>(code));
    for (const int16_t mode : {SmallLetters, Capitals, WordCapitals}) EXPECT_EQ(Converted(byte, mode), byte) << code << " mode " << mode;
  }
}

// The Unicode case of a CP866 byte, through the system's CP866 and case
// tables; the byte itself when its Unicode case has no CP866 code.
unsigned char UnicodeCaseOf(unsigned char byte, bool capital) {
  uint32_t unicode = 0;
  if (!SystemCp866ToUnicode(byte, unicode)) return byte;
  uint8_t cased = byte;
  if (!SystemUnicodeToCp866(SystemLetterCase(unicode, capital), cased)) return byte;
  return cased;
}

TEST(ConvertCaseTest, AgreesWithUnicodeCaseMappingBelowF2h) {
  int letters = 0;
  // Stops before F2h, where the program and Unicode part ways.
  for (int code = 0; code < 0xF2; ++code) {
    const unsigned char byte = static_cast<unsigned char>(code);
    const std::string text(1, static_cast<char>(byte));
    EXPECT_EQ(static_cast<unsigned char>(Converted(text, Capitals)[0]), UnicodeCaseOf(byte, true)) << code;
    EXPECT_EQ(static_cast<unsigned char>(Converted(text, SmallLetters)[0]), UnicodeCaseOf(byte, false)) << code;
    // Each letter is counted under both of its bytes, which gives 52 Latin and 66 Russian ones,
    // 118 in all.
    if (UnicodeCaseOf(byte, true) != UnicodeCaseOf(byte, false)) ++letters;
  }
  // A..Z, a..z, the 33 Russian letters in both cases.
  EXPECT_EQ(letters, 2 * 26 + 2 * 33);
  // Unicode gives Є є Ї ї Ў ў a case; this program keeps them as they are.
  EXPECT_EQ(UnicodeCaseOf(0xF3, true), 0xF2);
}

TEST(TrimBlanksTest, RemovesBlanksOnlyFromTheChosenEnds) {
  EXPECT_EQ(TrimLeadingBlanks("  a b  "), "a b  ");
  EXPECT_EQ(TrimTrailingBlanks("  a b  "), "  a b");
  EXPECT_EQ(TrimBlanks("  a b  "), "a b");
  // Only the space counts as a blank: the tabs at both ends stay and shield the spaces behind
  // them.
  EXPECT_EQ(TrimBlanks("\t a\xFF \t"), "\t a\xFF \t");
  for (const std::string& blanks : {std::string(), std::string(80, ' ')}) {
    EXPECT_EQ(TrimLeadingBlanks(blanks), "");
    EXPECT_EQ(TrimTrailingBlanks(blanks), "");
    EXPECT_EQ(TrimBlanks(blanks), "");
  }
}

}  // namespace
