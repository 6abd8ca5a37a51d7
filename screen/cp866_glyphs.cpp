// Typed characters to the PC's CP866 bytes, through the glyph table.
#include "screen/cp866.h"

bool Cp866OfCharacter(char32_t character, uint8_t& byte) {
  if (character >= 0x20 && character < 0x7F) {
    byte = static_cast<uint8_t>(character);
    return true;
  }
  if (character == 0x00A0) {
    byte = 0xFF;
    return true;
  }
  // The PC glyphs of 01h-1Fh and 7Fh are shown, not typed.
  for (int candidate = 0x80; candidate < 0xFF; ++candidate)
    if (Cp866Glyphs[static_cast<std::size_t>(candidate)] == character) {
      byte = static_cast<uint8_t>(candidate);
      return true;
    }
  return false;
}
