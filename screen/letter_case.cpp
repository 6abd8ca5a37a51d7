// Letter case of CP866 text: the Latin letters and the Russian alphabet.
//
// Capital and small form of each letter pair; the capital always has the
// lower code. The pseudo-graphics (B0h-DFh) and F2h-FFh, the Ukrainian and
// Belarusian letters among them, are no letters here and never change.
#include "screen/screen.h"

namespace {

// The distance from a capital to its small form, 0 for a byte that is no
// capital. The bounds are compared in ascending order.
int SmallDistance(unsigned char byte) {
  if (byte < 0x41) return 0;
  if (byte <= 0x5A) return 0x20;
  if (byte < 0x80) return 0;
  if (byte <= 0x8F) return 0x20;
  if (byte <= 0x9F) return 0x50;
  if (byte == 0xF0) return 1;
  return 0;
}

// The distance from a small letter to its capital, 0 for a byte that is no
// small letter.
int CapitalDistance(unsigned char byte) {
  if (byte < 0x61) return 0;
  if (byte <= 0x7A) return 0x20;
  if (byte < 0xA0) return 0;
  if (byte <= 0xAF) return 0x20;
  if (byte < 0xE0) return 0;
  if (byte <= 0xEF) return 0x50;
  if (byte == 0xF1) return 1;
  return 0;
}

char CapitalForm(unsigned char byte) { return static_cast<char>(byte - CapitalDistance(byte)); }

char SmallForm(unsigned char byte) { return static_cast<char>(byte + SmallDistance(byte)); }

}  // namespace

bool IsLetter(uint8_t byte) { return SmallDistance(byte) != 0 || CapitalDistance(byte) != 0; }

uint8_t SmallLetterOf(uint8_t byte) { return static_cast<uint8_t>(SmallForm(byte)); }

// WordCapitals gives each word a capital: a letter is a capital when the byte
// before it is no letter (or there is none), otherwise small.
void ConvertCase(std::string& text, int16_t mode) {
  const int mode8 = mode & 0xFF;
  bool afterLetter = false;
  for (char& byte : text) {
    const unsigned char code = static_cast<unsigned char>(byte);
    const bool capital = mode8 == WordCapitals ? !afterLetter : mode8 != SmallLetters;
    byte = capital ? CapitalForm(code) : SmallForm(code);
    afterLetter = IsLetter(code);
  }
}

void LatinYToCyrillicU(std::string& text) {
  for (std::size_t at = text.find('Y'); at != std::string::npos; at = text.find('Y', at + 1)) text[at] = '\x93';
}
