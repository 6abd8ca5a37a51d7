// The two key readers: keys as commands for the browser and the windows, and
// keys as commands or characters for the line editor. Both drop the keys
// typed ahead, so that a held key moves one step per key that arrives while
// the program waits, not per key that piled up while it redrew; the keys of
// one burst (the console tells which) all act, one after another. A paste
// is text, never keys: the line editor takes it whole, and everywhere else
// it is dropped.
#include "dialogs/dialogs.h"
#include "screen/cp866_text.h"
#include "screen/screen.h"

namespace {

constexpr CommandCode NoCommand = -1;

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
    case static_cast<uint8_t>(Cp866Byte(U'Ц')):  // on the W key of the Russian layout
    case static_cast<uint8_t>(Cp866Byte(U'ц')):
      return KeyF5;
    case KeyCtrlY:
    case KeyEsc:
    case KeyEnter:
    case KeyBackspace:
    case KeySpace:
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
  if (code == KeyAltRightBracket) code = KeyNone;
  if (code == KeyAltD) code = KeyCtrlY;
  if (code == KeyAltW) code = KeyF5;
  if (code == KeyAltX) code = KeyEsc;
  return code;
}

bool ShiftHeld() { return (ShiftState() & EitherShiftHeld) != 0; }

bool IsEditCommandCharacter(uint8_t character) {
  return character == KeyEnter || character == KeyEsc || character == KeyBackspace ||
         character == KeyCtrlY || character == KeyTab;
}

}  // namespace

void WaitCommand(CommandCode& code) {
  // Pastes do nothing here: every one waiting goes too.
  DropKeysTypedAhead(true);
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
  DropKeysTypedAhead(false);
  PcKey key{};
  if (!NextKey(key)) {
    code = PasteCommand;
    character = 0;
    return;
  }
  // With Shift held the keypad's Ins arrives as "0" when Num Lock is off
  // and as Ins when it is on; both are Shift+Ins.
  const bool insKey = IsExtended(key) ? key.scanCode == KeyIns : key.character == '0';
  if (insKey && ShiftHeld()) {
    code = KeyShiftIns;
    character = 0;
  } else if (IsExtended(key)) {
    code = key.scanCode;
    character = 0;
  } else if (IsEditCommandCharacter(key.character)) {
    code = key.character;
    character = 0;
  } else {
    code = KeyNone;
    character = key.character;
  }
}
