// The PC keyboard's keys as its BIOS delivers them, and the codes of the
// commands made of them: every code named once, here, for the devices' key
// tables, the key readers, the browser and the tests alike.
#pragma once

#include <cstdint>

// A key as the PC keyboard delivers it: a character code, or (character 0)
// an extended key given by its scan code.
struct PcKey {
  uint8_t character;
  uint8_t scanCode;
};

constexpr PcKey CharKey(uint8_t character) { return PcKey{character, 0}; }
constexpr PcKey ExtKey(uint8_t scanCode) { return PcKey{0, scanCode}; }

// A key as a command: the character code for Enter, Esc, Backspace, Space,
// Ctrl+Y and Tab; the scan code for an extended key; 1082 for Shift+Ins.
// A character key's code and an extended key's may be the same number (Esc
// and Alt+], both 27): which one is meant follows from the kind of key.
using CommandCode = int16_t;
enum : CommandCode {
  // No command: Alt+] in WaitCommand; in ReadEditKey, a character to insert.
  KeyNone = 0,

  // Character codes.
  KeyBackspace = 8,
  KeyTab = 9,
  KeyCtrlEnter = 10,
  KeyEnter = 13,
  KeyCtrlY = 25,
  KeyCtrlZ = 26,
  KeyEsc = 27,
  KeySpace = 32,

  // Scan codes of the extended keys. Alt with a character key gives the
  // scan code of its key, running along each row of the keyboard from the
  // first key named here (Q, A, the backslash and the 1).
  KeyCtrlAt = 3,
  KeyAltBackspace = 14,
  KeyShiftTab = 15,
  KeyAltQ = 16,
  KeyAltW = 17,
  KeyAltP = 25,
  KeyAltRightBracket = 27,
  KeyAltEnter = 28,
  KeyAltA = 30,
  KeyAltD = 32,
  KeyAltBackslash = 43,
  KeyAltX = 45,
  KeyF1 = 59,
  KeyF2 = 60,
  KeyF3 = 61,
  KeyF4 = 62,
  KeyF5 = 63,
  KeyF6 = 64,
  KeyF7 = 65,
  KeyF8 = 66,
  KeyF9 = 67,
  KeyF10 = 68,
  KeyHome = 71,
  KeyUp = 72,
  KeyPgUp = 73,
  KeyLeft = 75,
  KeyRight = 77,
  KeyEnd = 79,
  KeyDown = 80,
  KeyPgDn = 81,
  KeyIns = 82,
  KeyDel = 83,
  KeyShiftF1 = 84,
  KeyShiftF2 = 85,
  KeyShiftF3 = 86,
  KeyShiftF4 = 87,
  KeyShiftF5 = 88,
  KeyShiftF6 = 89,
  KeyShiftF7 = 90,
  KeyShiftF8 = 91,
  KeyShiftF9 = 92,
  KeyShiftF10 = 93,
  KeyCtrlF1 = 94,
  KeyCtrlF2 = 95,
  KeyCtrlF3 = 96,
  KeyCtrlF4 = 97,
  KeyCtrlF5 = 98,
  KeyCtrlF6 = 99,
  KeyCtrlF7 = 100,
  KeyCtrlF8 = 101,
  KeyCtrlF9 = 102,
  KeyCtrlF10 = 103,
  KeyAltF1 = 104,
  KeyAltF2 = 105,
  KeyAltF3 = 106,
  KeyAltF4 = 107,
  KeyAltF5 = 108,
  KeyAltF6 = 109,
  KeyAltF7 = 110,
  KeyAltF8 = 111,
  KeyAltF9 = 112,
  KeyAltF10 = 113,
  KeyCtrlLeft = 115,
  KeyCtrlRight = 116,
  KeyCtrlEnd = 117,
  KeyCtrlPgDn = 118,
  KeyCtrlHome = 119,
  KeyAlt1 = 120,
  KeyCtrlPgUp = 132,
  KeyF11 = 133,
  KeyF12 = 134,
  KeyShiftF11 = 135,
  KeyShiftF12 = 136,
  KeyCtrlF11 = 137,
  KeyCtrlF12 = 138,
  KeyAltF11 = 139,
  KeyAltF12 = 140,
  KeyCtrlUp = 141,
  KeyCtrlDown = 145,
  KeyCtrlIns = 146,
  KeyCtrlDel = 147,
  KeyCtrlTab = 148,
  KeyAltHome = 151,
  KeyAltUp = 152,
  KeyAltPgUp = 153,
  KeyAltLeft = 155,
  KeyAltRight = 157,
  KeyAltEnd = 159,
  KeyAltDown = 160,
  KeyAltPgDn = 161,
  KeyAltIns = 162,
  KeyAltDel = 163,
  KeyAltTab = 165,
  KeyAltKeypadEnter = 166,

  // Made by ReadEditKey: 1000 plus the scan code of Ins.
  KeyShiftIns = 1082,
};

// The Shift-state byte at 0040:0017: the bits of the two Shift keys.
constexpr uint8_t RightShiftHeld = 0x01;
constexpr uint8_t LeftShiftHeld = 0x02;
constexpr uint8_t EitherShiftHeld = RightShiftHeld | LeftShiftHeld;
