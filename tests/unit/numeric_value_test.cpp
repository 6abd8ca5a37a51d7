#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "document/document.h"

namespace {

struct ValueCase {
  std::string text;
  double value;
};

// Compares more strictly than ==, which takes -0.0 and 0.0 for equal; the "-0" case depends on
// that.
uint64_t Bits(double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Blanks inside a decimal number are skipped, so "1.0 10 text" reads as 1.010. A second point ends
// it, as does an exponent without digits. After &H or & a blank does end it: "&H1 F" is 1, and
// "&18" is 1 because 8 is no octal digit.
TEST(NumericValueTest, ReadsTheNumberAtTheStartOfTheText) {
  const std::vector<ValueCase> cases = {
      {"", 0},
      {"abc", 0},
      {"Glava 1", 0},
      {"-", 0},
      {".", 0},
      {"42", 42},
      {"3.0 Text", 3},
      {"1.1 Text", 1.1},
      {"  \t\n 7", 7},
      {"\r7", 7},
      {"1 2", 12},
      {"1\t2\n3\r4", 1234},
      {"1.0 10 text", 1.01},
      {"1.0.  TEXT", 1},
      {"1.2.3", 1.2},
      {".5", 0.5},
      {"5.", 5},
      {"+5", 5},
      {"-5", -5},
      {"- 5", -5},
      {"--5", 0},
      {"+-5", 0},
      {"2003 text", 2003},
      {"1E3", 1000},
      {"1e3", 1000},
      {"1D3", 1000},
      {"1d-3", 0.001},
      {"1.5E+2", 150},
      {"2E", 2},
      {"2E-", 2},
      {"2 E 1 0", 2e10},
      {"1E5E5", 1e5},
      {"&H1F", 31},
      {"&hff", 255},
      {"&O17", 15},
      {"&17", 15},
      {"&18", 1},
      {"&H", 0},
      {"&H1 F", 1},
      {"& 17", 0},
      {"  &H10", 16},
      {"5!", 5},
      {"5.5#", 5.5},
      {"2% text", 2},
      {"-32768%", -32768},
      {"32767 %", 32767},
      {"2147483647&", 2147483647},
      {"&HFF%", 255},
      {"1.2345@", 1.2345},
      {"12@", 12},
      {"1E-400", 0},
      {"0E999999999999", 0},
      {"1.7E308", 1.7e308},
      {std::string(200, ' ') + "8", 8},
  };
  for (const ValueCase& c : cases) {
    // No case in this table expects -1, so a call that returned true without writing value would
    // be caught.
    double value = -1;
    EXPECT_TRUE(NumericValue(c.text, value)) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(value, c.value) << '"' << c.text << '"';
  }
}

// A type mark limits the number before it: % takes whole numbers from -32768 to 32767, & whole
// numbers up to 2147483647, and @ at most four decimals. A point or an exponent fails before %
// even when the value is whole, as in "2.0%". Too large a number fails, whereas the too small
// "1E-400" reads as 0.
TEST(NumericValueTest, ReportsMarksTheNumberDoesNotMeetAndOverflow) {
  const std::vector<std::string> errors = {
      "2.0% text", "2.% text", "2E1%",      "32768%",   "-32769%",    "2147483648&", "1.5&",
      "1E2&",      "1.23456@", "1E2@",      "&H8000%",  "1E400",      "1E309 text",  "-1E400",
      "1 E 4 0 0", "1E400!",   "1E99999999999999999999",
  };
  for (const std::string& text : errors) {
    double value = -1;
    EXPECT_FALSE(NumericValue(text, value)) << '"' << text << '"';
  }
}

TEST(NumericValueTest, LooksAtOnly128CharactersFromTheFirstNonBlank) {
  const std::string digits127(127, '1');
  double value = 0;
  // The three leading blanks are not counted: 127 ones and the 2 fill the window. Reading the 3 as
  // well would make the value about ten times as large.
  ASSERT_TRUE(NumericValue(" \t\n" + digits127 + "2" + "3", value));
  EXPECT_DOUBLE_EQ(value, std::stod(digits127 + "2"));
  // The exponent is beyond the window, so it cannot overflow.
  ASSERT_TRUE(NumericValue("1" + std::string(127, ' ') + "E400", value));
  EXPECT_DOUBLE_EQ(value, 1);
  // A carriage return does not move the window's start.
  ASSERT_TRUE(NumericValue("\r" + std::string(126, ' ') + "1" + "5", value));
  EXPECT_DOUBLE_EQ(value, 1);
}

// Exactly the double nearest to the number, bit for bit, whichever way it
// is read: the lines of the contents builder's worked examples, and short
// numbers at the edges of what a short plain number is.
TEST(NumericValueTest, ReadsExactlyTheNearestDouble) {
  // 9007199254740993 is 2 to the 53rd plus 1, halfway between two doubles, and reads as the even
  // one below it.
  const std::vector<ValueCase> cases = {
      {"1.0 \x8E\xA1\xE9\xA8\xA5", 1},
      {"1.1 \x8F\xE0\xA0\xA2\xA8\xAB\xA0", 1.1},
      {"3.0 Y", 3},
      {"2.12 \x8C\xAE\xA4\xA5\xE0\xA0\xE2\xAE\xE0\xEB", 2.12},
      {"10 \x8F\x90\x80\x82\x88\x8B", 10},
      {"1.0 10 \xAF\xE0\xA0\xA2\xA8\xAB", 1.01},
      {"2003 \xA3\xAE\xA4", 2003},
      {"1.0.  \x8F\x90\x80\x82\x88\x8B\x80", 1},
      {"1) \x8F\xA5\xE0\xA2\xEB\xA9", 1},
      {"5, 6 and 7", 5},
      {"100 \xE0\xE3\xA1\xAB\xA5\xA9", 100},
      {"12.5", 12.5},
      {"-1 \x8C\xA8\xAD\xE3\xE1", -1},
      {"\x83\xAB\xA0\xA2\xA0 1", 0},
      {"0.1", 0.1},
      {"0.30000000000000004", 0.30000000000000004},
      {"123456789012345 x", 123456789012345.0},
      {"1234567890123456 x", 1234567890123456.0},
      {"9007199254740993", 9007199254740992.0},
      {".000000000000001", 1e-15},
      {"99999999999999.9", 99999999999999.9},
      {"12 3 x", 123},
      {"7 .5", 7.5},
      {"1.5 e2", 150},
      {"5 # x", 5},
      {"2.5\tx", 2.5},
      {"-0", -0.0},
  };
  for (const ValueCase& c : cases) {
    double value = -1;
    EXPECT_TRUE(NumericValue(c.text, value)) << '"' << c.text << '"';
    EXPECT_EQ(Bits(value), Bits(c.value)) << '"' << c.text << "\" reads " << value;
  }
}

// The short reading takes the plain numbers that headings begin with, so
// that a load seldom needs the full one, and declines what only the full
// one reads right: blanks inside, an exponent, a type mark, a 16th digit.
TEST(NumericValueTest, TheShortReadingTakesOnlyPlainNumbers) {
  for (const char* text : {"2.12 Moderators", "3.0", "-0.5 x", "+7.", "123456789012345 x", "1.2.3", "5) x"}) {
    double shortValue = 1, full = 2;
    EXPECT_TRUE(ShortNumericValue(text, shortValue)) << '"' << text << '"';
    ASSERT_TRUE(FullNumericValue(text, full)) << '"' << text << '"';
    EXPECT_EQ(Bits(shortValue), Bits(full)) << '"' << text << '"';
  }
  for (const char* text : {"1 2", "7 .5", "1E5", "2%", "5 # x", "1234567890123456", "&H1F", "x 1", ""}) {
    double value = 1;
    EXPECT_FALSE(ShortNumericValue(text, value)) << '"' << text << '"';
  }
}

// A short plain number is read without the full reading, which an exponent
// of 0 or a blank inside the number calls for: neither may change the value
// by one bit. Random numbers of up to 17 digits, some with a point, a sign,
// leading zeros, blanks before them and a word after them.
TEST(NumericValueTest, AShortNumberReadsAsTheFullReadingReadsIt) {
  std::mt19937 random(2456);
  // None of the endings has a digit as its first non-blank character, since that digit would join
  // the number.
  const std::string ends[] = {"", " \x8F\xE0\xA0\xA2\xA8\xAB\xA0", ".", ".  X", ")", ":30", ",", "/12", " - 07:00"};
  for (int round = 0; round < 200000; ++round) {
    std::string number;
    if (random() % 4 == 0) number += random() % 2 ? '-' : '+';
    const int digits = 1 + static_cast<int>(random() % 17);
    // 0 puts the point before the first digit, digits puts it after the last, and the two values
    // above that leave it out.
    const int point = static_cast<int>(random() % (digits + 3));
    for (int digit = 0; digit < digits; ++digit) {
      if (digit == point) number += '.';
      number += static_cast<char>('0' + (random() % 3 == 0 ? 0 : random() % 10));
    }
    if (point == digits) number += '.';
    const std::string before(random() % 3, ' ');
    const std::string& end = ends[random() % (sizeof ends / sizeof ends[0])];
    // Three different start values, so that calls which wrote nothing could not compare equal.
    double shortValue = 1, withExponent = 2, withBlank = 3;
    ASSERT_TRUE(NumericValue(before + number + end, shortValue)) << number;
    ASSERT_TRUE(NumericValue(before + number + "E0" + end, withExponent)) << number;
    // The blank goes between two characters of the number; a single character has no such place,
    // gets 0 and is not compared.
    const std::size_t inside = number.size() > 1 ? 1 + random() % (number.size() - 1) : 0;
    ASSERT_TRUE(NumericValue(before + number.substr(0, inside) + " " + number.substr(inside) + end, withBlank));
    ASSERT_EQ(Bits(shortValue), Bits(withExponent)) << '"' << number << end << '"';
    if (inside > 0) {
      ASSERT_EQ(Bits(shortValue), Bits(withBlank)) << '"' << number << end << "\" at " << inside;
    }
  }
}

// The C library reads the decimal point of its locale, which a library the
// program calls might set: in a locale that writes a comma, a number reads
// as it does in the C locale.
TEST(NumericValueTest, ReadsTheSameInALocaleThatWritesADecimalComma) {
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  bool set = false;
  for (const char* name : {"de_DE.UTF-8", "ru_RU.UTF-8", "fr_FR.UTF-8", "German_Germany.1252", "Russian_Russia.866"})
    if (std::setlocale(LC_NUMERIC, name) != nullptr && std::string(std::localeconv()->decimal_point) == ",") {
      set = true;
      break;
    }
  if (!set) {
    std::setlocale(LC_NUMERIC, saved.c_str());
    GTEST_SKIP() << "no locale here writes a decimal comma";
  }
  const std::vector<ValueCase> cases = {{"1.1 Text", 1.1}, {"2.5E3", 2500}, {".5", 0.5}, {"1,5", 1}, {"1.7E308", 1.7e308}};
  for (const ValueCase& c : cases) {
    double value = -1;
    EXPECT_TRUE(FullNumericValue(c.text, value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
