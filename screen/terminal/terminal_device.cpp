// The console device on the terminal: keys and pastes from the decoder, the
// screen through the presenter, every wait in poll(2) on the terminal and
// the signal pipe. Ctrl+Z, which raw mode leaves to the program, is the
// terminal user's way to the shell: taken here, below every key reader, it
// stops the program and never reaches a reader as a key.
#include "screen/device.h"
#include "screen/terminal/terminal.h"

namespace {

// Waits for input no longer than until the held bytes time out into a key.
int WaitLimit(int64_t nowMs, int64_t deadlineMs) {
  const int decoderLimit = KeyDecoderTimeout(nowMs);
  if (deadlineMs < 0) return decoderLimit;
  const int left = static_cast<int>(deadlineMs - nowMs);
  return decoderLimit >= 0 && decoderLimit < left ? decoderLimit : left;
}

bool IsStopKey(const TerminalKey& key) { return key.key.character == 0x1A && key.key.scanCode == 0; }

// Stops for each Ctrl+Z at the head of the keys; true when another key waits.
bool KeyWaiting() {
  TerminalKey key{};
  while (PeekDecodedKey(key, SteadyMilliseconds())) {
    if (!IsStopKey(key)) return true;
    TakeDecodedKey(key, SteadyMilliseconds());
    StopKeyPressed();
  }
  return false;
}

}  // namespace

bool DeviceTakeKey(PcKey& key, uint8_t& shiftState) {
  AwaitTerminal(0);
  TerminalKey taken{};
  if (!KeyWaiting() || !TakeDecodedKey(taken, SteadyMilliseconds())) {
    // Only the readers' discard of keys typed ahead looks in vain, and a
    // reader woken by a paste: what is held now came with it or before.
    DropKeyOfHeldBytes();
    return false;
  }
  key = taken.key;
  shiftState = taken.shiftState;
  return true;
}

bool DeviceTakePaste(std::string& text) { return TakeDecodedPaste(text, SteadyMilliseconds()); }

void DeviceShow() {
  CheckTerminalKept();
  PresentNow();
}

void DeviceWaitKey() {
  DeviceShow();
  while (!KeyWaiting() && !DecodedPasteWaiting(SteadyMilliseconds()))
    AwaitTerminal(WaitLimit(SteadyMilliseconds(), -1));
}

bool DevicePause(int milliseconds) {
  DeviceShow();
  const int64_t deadline = SteadyMilliseconds() + milliseconds;
  for (;;) {
    const int64_t now = SteadyMilliseconds();
    TerminalKey taken{};
    if (KeyWaiting() && TakeDecodedKey(taken, now)) return true;
    if (now < deadline) {
      AwaitTerminal(WaitLimit(now, deadline));
      continue;
    }
    // An Esc typed just before the end is still telling itself from the start
    // of a sequence: it ended the pause all the same, and must not reach the
    // next reader as a command.
    const int undecided = KeyDecoderTimeout(now);
    if (undecided < 0) return false;
    AwaitTerminal(undecided);
  }
}

void DeviceScrolled(uint8_t service, uint8_t count, uint8_t, uint8_t top, uint8_t left,
                    uint8_t bottom, uint8_t right) {
  PresenterScrolled(service, count, top, left, bottom, right);
}

void DeviceBell() { PresenterBell(); }

uint64_t DeviceFreeMemory() { return SystemFreeMemory(); }
