// The PC's CP866 screen characters as Unicode, for every device that shows
// the screen memory or takes typed text.
#pragma once

#include <cstdint>

// The character the PC shows for a CP866 byte, as a Unicode code point:
// 00h and FFh are blanks, 01h-1Fh and 7Fh the PC's glyphs.
char32_t Cp866Glyph(uint8_t byte);
// The CP866 byte of a typed character (the no-break space is FFh); false
// when CP866 lacks the character.
bool Cp866OfCharacter(char32_t character, uint8_t& byte);
