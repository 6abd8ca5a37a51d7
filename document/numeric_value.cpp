// The value of the number at the start of a text, read the way the BASIC
// VAL function reads it: blanks may stand inside the number, a type mark
// may follow it, and a text without a number is worth 0.
#include <locale.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "document/document.h"

namespace {

// Only this much of a text is looked at, from its first character that is
// no blank, tab or line feed.
constexpr std::size_t WindowLength = 128;
// Far beyond any exponent a double can take, and safe from overflow.
constexpr long ExponentCap = 100000;

// How the number was written, for the requirements of its type mark.
struct NumberForm {
  bool hasPoint = false;
  bool hasExponent = false;
  std::size_t fractionDigits = 0;
};

bool IsIgnored(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipIgnored(const std::string& text, std::size_t pos) {
  while (pos < text.size() && IsIgnored(text[pos])) ++pos;
  return pos;
}

std::string LookedAt(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\n");
  return first == std::string::npos ? std::string() : text.substr(first, WindowLength);
}

int DigitIn(char c, int base) {
  int digit = -1;
  if (IsDigit(c)) digit = c - '0';
  if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
  if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
  return digit < base ? digit : -1;
}

// The type mark, if one follows at pos, must suit the number.
bool MarkAllows(const std::string& text, std::size_t pos, const NumberForm& form, double value) {
  pos = SkipIgnored(text, pos);
  if (pos >= text.size()) return true;
  const bool whole = !form.hasPoint && !form.hasExponent;
  switch (text[pos]) {
    case '%':
      return whole && value >= INT16_MIN && value <= INT16_MAX;
    case '&':
      return whole && value >= INT32_MIN && value <= INT32_MAX;
    case '@':
      return !form.hasExponent && form.fractionDigits <= 4;
    default:
      return true;
  }
}

// "&H" with hexadecimal digits, "&O" or a bare "&" with octal ones; pos is
// just after the "&". No blanks inside these forms.
bool ReadBasedNumber(const std::string& text, std::size_t pos, double& value) {
  int base = 8;
  if (pos < text.size() && (text[pos] == 'H' || text[pos] == 'h')) {
    base = 16;
    ++pos;
  } else if (pos < text.size() && (text[pos] == 'O' || text[pos] == 'o')) {
    ++pos;
  }
  const std::size_t start = pos;
  double number = 0;
  for (; pos < text.size() && DigitIn(text[pos], base) >= 0; ++pos) number = number * base + DigitIn(text[pos], base);
  if (pos == start) return true;
  value = number;
  return MarkAllows(text, pos, NumberForm{}, value);
}

// The power of ten of the leading digit, to tell an overflow from an
// underflow; only its sign matters.
long LeadingPower(const std::string& digits, std::size_t integerDigits, long exponent) {
  const std::size_t zeros = digits.find_first_not_of('0');
  return static_cast<long>(integerDigits) - 1 - static_cast<long>(zeros) + exponent;
}

// Digits, a point and an exponent, read by the C library in the C locale,
// whatever the user's locale writes as its decimal point. (std::from_chars
// would bring the maths library into the program, for its rounding-mode
// checks: 0.4 MB of resident memory at every start.) False when the value
// is out of range: beyond a double, or too small to be anything but 0; a
// subnormal value is a value.
bool ReadPlainNumber(const std::string& plain, double& number) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  if (cLocale == static_cast<locale_t>(nullptr)) return false;
  errno = 0;
  number = strtod_l(plain.c_str(), nullptr, cLocale);
  return errno != ERANGE || (number != 0 && number <= std::numeric_limits<double>::max());
}

bool ReadDecimalNumber(const std::string& text, std::size_t pos, double& value) {
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  NumberForm form;
  std::string digits;
  std::size_t integerDigits = 0;
  for (pos = SkipIgnored(text, pos); pos < text.size(); pos = SkipIgnored(text, pos + 1)) {
    if (IsDigit(text[pos])) {
      digits.push_back(text[pos]);
      if (form.hasPoint) ++form.fractionDigits;
    } else if (text[pos] == '.' && !form.hasPoint) {
      form.hasPoint = true;
      integerDigits = digits.size();
    } else {
      break;
    }
  }
  if (digits.empty()) return true;
  if (!form.hasPoint) integerDigits = digits.size();

  long exponent = 0;
  if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e' || text[pos] == 'D' || text[pos] == 'd')) {
    form.hasExponent = true;
    pos = SkipIgnored(text, pos + 1);
    bool negativeExponent = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
      negativeExponent = text[pos] == '-';
      pos = SkipIgnored(text, pos + 1);
    }
    for (; pos < text.size() && IsDigit(text[pos]); pos = SkipIgnored(text, pos + 1))
      if (exponent < ExponentCap) exponent = exponent * 10 + (text[pos] - '0');
    if (negativeExponent) exponent = -exponent;
  }

  double number = 0;
  if (digits.find_first_not_of('0') != std::string::npos) {
    // Zeros on both sides of the point keep the text a valid number when
    // one side is empty.
    const std::string plain = "0" + digits.substr(0, integerDigits) + "." + digits.substr(integerDigits) + "0e" +
                              std::to_string(exponent);
    if (!ReadPlainNumber(plain, number)) {
      if (LeadingPower(digits, integerDigits, exponent) > 0) return false;
      number = 0;
    }
  }
  value = negative ? -number : number;
  return MarkAllows(text, pos, form, value);
}

}  // namespace

bool NumericValue(const std::string& text, double& value) {
  value = 0;
  const std::string window = LookedAt(text);
  const std::size_t pos = SkipIgnored(window, 0);
  const bool valid = pos < window.size() && window[pos] == '&' ? ReadBasedNumber(window, pos + 1, value)
                                                                : ReadDecimalNumber(window, pos, value);
  if (!valid) value = 0;
  return valid;
}
