#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/document.h"

namespace {

struct ValueCase {
  std::string text;
  double value;
};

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
    double value = -1;
    EXPECT_TRUE(NumericValue(c.text, value)) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(value, c.value) << '"' << c.text << '"';
  }
}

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
  ASSERT_TRUE(NumericValue(" \t\n" + digits127 + "2" + "3", value));
  EXPECT_DOUBLE_EQ(value, std::stod(digits127 + "2"));
  // The exponent is beyond the window, so it cannot overflow.
  ASSERT_TRUE(NumericValue("1" + std::string(127, ' ') + "E400", value));
  EXPECT_DOUBLE_EQ(value, 1);
  // A carriage return does not move the window's start.
  ASSERT_TRUE(NumericValue("\r" + std::string(126, ' ') + "1" + "5", value));
  EXPECT_DOUBLE_EQ(value, 1);
}

}  // namespace
