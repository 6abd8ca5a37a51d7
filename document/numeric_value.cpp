// The value of the number at the start of a text, read the way the BASIC
// VAL function reads it: blanks may stand inside the number, a type mark
// may follow it, and a text without a number is worth 0.
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

bool IsExponentLetter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

bool IsTypeMark(char c) { return c == '!' || c == '#' || c == '%' || c == '&' || c == '@'; }

std::size_t SkipIgnored(std::string_view text, std::size_t pos) {
  while (pos < text.size() && IsIgnored(text[pos])) ++pos;
  return pos;
}

std::string_view LookedAt(std::string_view text) {
  std::size_t first = 0;
  while (first < text.size() && (text[first] == ' ' || text[first] == '\t' || text[first] == '\n')) ++first;
  return text.substr(first, WindowLength);
}

int DigitIn(char c, int base) {
  int digit = -1;
  if (IsDigit(c)) digit = c - '0';
  if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
  if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
  return digit < base ? digit : -1;
}

// The type mark, if one follows at pos, must suit the number.
bool MarkAllows(std::string_view text, std::size_t pos, const NumberForm& form, double value) {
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
bool ReadBasedNumber(std::string_view text, std::size_t pos, double& value) {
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

// Digits, a point and an exponent, read by the C library. It reads the
// decimal point of its current locale, which the program never changes but
// a library it calls might: the point is written as that locale writes it,
// on every system. (std::from_chars would bring the maths library into the
// program, for its rounding-mode checks: 0.4 MB of resident memory at every
// start.) False when the value is out of range: beyond a double, or too
// small to be anything but 0; a subnormal value is a value.
bool ReadPlainNumber(std::string plain, double& number) {
  const char* point = std::localeconv()->decimal_point;
  const std::size_t at = plain.find('.');
  if (at != std::string::npos && point != nullptr && std::strcmp(point, ".") != 0) plain.replace(at, 1, point);
  errno = 0;
  number = std::strtod(plain.c_str(), nullptr);
  return errno != ERANGE || (number != 0 && number <= std::numeric_limits<double>::max());
}

// The full reading: blanks inside the number, an exponent, any number of
// digits.
bool ReadDecimalNumber(std::string_view text, std::size_t pos, double& value) {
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
  if (pos < text.size() && IsExponentLetter(text[pos])) {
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

// Every power of ten up to 10^15 is exact in a double.
constexpr double PowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr int ShortDigits = 15;

// Most numbers a document's lines begin with are short and plain: "2.12"
// before a blank and a word. Those are read here to the same value as the
// full reading gives, and without it: at most 15 digits make a whole number
// below 2^53, exact in a double, so that one division by an exact power of
// ten rounds correctly, as the C library's reading does. False, for the
// full reading, when the number has more digits or an ignored character
// inside it, or when what follows it (after ignored characters) could
// continue it or belong to it: a digit, its first point, an exponent, a
// type mark.
bool ReadShortNumber(std::string_view text, std::size_t pos, double& value) {
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  int64_t whole = 0;
  int digits = 0;
  int fractionDigits = 0;
  bool point = false;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (IsDigit(c)) {
      if (++digits > ShortDigits) return false;
      whole = whole * 10 + (c - '0');
      if (point) ++fractionDigits;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  pos = SkipIgnored(text, pos);
  if (pos < text.size()) {
    const char next = text[pos];
    if (IsDigit(next) || (next == '.' && !point) || IsExponentLetter(next) || IsTypeMark(next)) return false;
  }
  const double number = static_cast<double>(whole) / PowersOfTen[fractionDigits];
  value = negative ? -number : number;
  return true;
}

// The number from pos of the window: the short reading where it applies.
bool ShortReading(std::string_view window, std::size_t pos, double& value) {
  return pos < window.size() && window[pos] != '&' && ReadShortNumber(window, pos, value);
}

bool FullReading(std::string_view window, std::size_t pos, double& value) {
  const bool valid = pos < window.size() && window[pos] == '&' ? ReadBasedNumber(window, pos + 1, value)
                                                                : ReadDecimalNumber(window, pos, value);
  if (!valid) value = 0;
  return valid;
}

}  // namespace

bool NumericValue(std::string_view text, double& value) {
  value = 0;
  const std::string_view window = LookedAt(text);
  const std::size_t pos = SkipIgnored(window, 0);
  return ShortReading(window, pos, value) || FullReading(window, pos, value);
}

bool ShortNumericValue(std::string_view text, double& value) {
  value = 0;
  const std::string_view window = LookedAt(text);
  return ShortReading(window, SkipIgnored(window, 0), value);
}

bool FullNumericValue(std::string_view text, double& value) {
  value = 0;
  const std::string_view window = LookedAt(text);
  return FullReading(window, SkipIgnored(window, 0), value);
}
