// The two key readers: keys as commands for the browser and the windows, and
// keys as commands or characters for the line editor. Both drop the keys
// typed ahead, so that a held key moves one step per key that arrives while
// the program waits, not per key that piled up while it redrew. A paste is
// text, never keys: the line editor takes it whole, and everywhere else it
// is dropped.
#include "dialogs/dialogs.h"
#include "screen/screen.h"

namespace {

constexpr CommandCode NoCommand = -1;
constexpr uint8_t InsScanCode = 82;
constexpr CommandCode ShiftIns = 1082;

void DiscardWaitingKeys() {
  PcKey key{};
  while (TakeKey(key)) {
  }
}

void DiscardWaitingPastes() {
  std::string text;
  while (TakePaste(text)) {
  }
}

// Blocks until a key or a paste is there; takes the key, or returns false
// when a paste came instead.
bool NextKey(PcKey& key) {
  WaitForKey();
  return TakeKey(key);
}

bool IsExtended(const PcKey& key) { return key.character == 0; }

CommandCode CommandOfCharacter(uint8_t character) {
  switch (character) {
    case 'W':
    case 'w':
    case 0x96:  // Ц, on the W key of the Russian layout
    case 0xE6:  // ц
      return 63;
    case 25:
    case 27:
    case 13:
    case 8:
    case 32:
      return character;
    default:
      return NoCommand;
  }
}

// The Alt keys that stand in for others; applied in this order, so that
// Alt+X becomes Esc while Alt+] (whose scan code is Esc's character code)
// becomes no command.
CommandCode CommandOfScanCode(uint8_t scanCode) {
  CommandCode code = scanCode;
  if (code == 27) code = 0;
  if (code == 32) code = 25;
  if (code == 17) code = 63;
  if (code == 45) code = 27;
  return code;
}

bool ShiftHeld() { return (ShiftState() & 0x03) != 0; }

bool IsEditCommandCharacter(uint8_t character) {
  return character == 13 || character == 27 || character == 8 || character == 25 || character == 9;
}

}  // namespace

void WaitCommand(CommandCode& code) {
  DiscardWaitingKeys();
  DiscardWaitingPastes();
  for (;;) {
    PcKey key{};
    if (!NextKey(key)) {
      DiscardWaitingPastes();
      continue;
    }
    const CommandCode command =
        IsExtended(key) ? CommandOfScanCode(key.scanCode) : CommandOfCharacter(key.character);
    if (command != NoCommand) {
      code = command;
      return;
    }
  }
}

void ReadEditKey(CommandCode& code, int16_t& character) {
  // A paste waiting now came as one burst, not typed ahead: it stays.
  DiscardWaitingKeys();
  PcKey key{};
  if (!NextKey(key)) {
    code = PasteCommand;
    character = 0;
    return;
  }
  // With Shift held the keypad's Ins arrives as "0" when Num Lock is off
  // and as Ins when it is on; both are Shift+Ins.
  const bool insKey = IsExtended(key) ? key.scanCode == InsScanCode : key.character == '0';
  if (insKey && ShiftHeld()) {
    code = ShiftIns;
    character = 0;
  } else if (IsExtended(key)) {
    code = key.scanCode;
    character = 0;
  } else if (IsEditCommandCharacter(key.character)) {
    code = key.character;
    character = 0;
  } else {
    code = 0;
    character = key.character;
  }
}
