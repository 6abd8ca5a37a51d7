// The PC keyboard as its BIOS delivers keys: the codes (named in
// pc_keys.h) of the keys that have codes of their own, plain and with
// Shift, Ctrl or Alt, and the Alt scan codes of the character keys. Every
// device maps what it reads through these, so that a key means the same on
// each.
#pragma once

#include <cstdint>
#include <string>

#include "screen/pc_keys.h"

namespace pc_keyboard {

// The keys with codes of their own; BackTab is Tab with a modifier held.
enum Key { F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
           Home, Up, PgUp, Left, Right, End, Down, PgDn, Ins, Del, BackTab, KeypadEnter };

}  // namespace pc_keyboard

// The PC's code of a key with the modifiers held: Alt counts before Ctrl,
// and Ctrl before Shift.
PcKey ModifiedKey(pc_keyboard::Key key, bool alt, bool control, bool shift);
// The Latin key (its small letter or sign) that a Russian letter (CP866, in
// either case) lies on in the standard Russian layout; 0 for any other.
char LatinKeyOfRussianLetter(uint8_t character);
// Alt held with a typed character (CP866): the PC's Alt scan code of its
// key, a Russian letter's through the Latin key it lies on in the standard
// layout; false where the PC has none.
bool AltKeyOfCharacter(uint8_t character, PcKey& key);
// A key's name for people: "F1", "Shift+F1", "Ctrl+Home", "Alt+X", "Enter",
// "Ctrl+A", a character as itself (UTF-8), "scan code 123" for a code the
// PC keyboard gives no key; "Shift+" before it when a Shift key was held
// and the code does not tell.
std::string KeyName(PcKey key, uint8_t shiftState);
