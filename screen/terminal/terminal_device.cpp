// The console device on the terminal: keys and pastes from the decoder, the
// screen through the presenter, every wait in poll(2) on the terminal and
// the signal pipe. Ctrl+Z, which raw mode leaves to the program, is the
// terminal user's way to the shell: taken here, below every key reader, it
// stops the program and never reaches a reader as a key.
#include "screen/device.h"
#include "screen/terminal/terminal.h"

Terminal TheTerminal;

namespace {

// Waits for input no longer than until the held bytes time out into a key.
int WaitLimit(int64_t nowMs, int64_t deadlineMs) {
  const int decoderLimit = KeyDecoderTimeout(TheTerminal.decoder, nowMs);
  if (deadlineMs < 0) return decoderLimit;
  const int left = static_cast<int>(deadlineMs - nowMs);
  return decoderLimit >= 0 && decoderLimit < left ? decoderLimit : left;
}

bool IsStopKey(const TerminalKey& key) { return key.key.character == KeyCtrlZ && key.key.scanCode == 0; }

// Stops for each Ctrl+Z at the head of the keys; true when another key waits.
bool KeyWaiting() {
  TerminalKey key{};
  while (PeekDecodedKey(TheTerminal.decoder, key, SteadyMilliseconds())) {
    if (!IsStopKey(key)) return true;
    InputArrival arrival{};
    TakeDecodedKey(TheTerminal.decoder, key, arrival, SteadyMilliseconds());
    StopKeyPressed(TheTerminal);
  }
  return false;
}

}  // namespace

bool DeviceTakeKey(PcKey& key, uint8_t& shiftState, InputArrival& arrival) {
  AwaitTerminal(TheTerminal, 0);
  TerminalKey taken{};
  if (!KeyWaiting() || !TakeDecodedKey(TheTerminal.decoder, taken, arrival, SteadyMilliseconds())) return false;
  key = taken.key;
  shiftState = taken.shiftState;
  return true;
}

bool DeviceTakePaste(std::string& text, InputArrival& arrival) {
  return TakeDecodedPaste(TheTerminal.decoder, text, arrival, SteadyMilliseconds());
}

uint64_t DeviceReads() { return TheTerminal.decoder.reads; }

// One read takes at most 4 KiB: on until nothing is pending, so that none
// of what came before now is read later, as if it came later.
uint64_t DeviceReadPending() {
  uint64_t reads = 0;
  do {
    reads = TheTerminal.decoder.reads;
    AwaitTerminal(TheTerminal, 0);
  } while (TheTerminal.decoder.reads != reads);
  return reads;
}

void DeviceShow() {
  CheckTerminalKept(TheTerminal);
  PresentNow(TheTerminal);
}

void DeviceWaitKey() {
  DeviceShow();
  while (!KeyWaiting() && !DecodedPasteWaiting(TheTerminal.decoder, SteadyMilliseconds()))
    AwaitTerminal(TheTerminal, WaitLimit(SteadyMilliseconds(), -1));
}

bool DevicePause(int milliseconds) {
  DeviceShow();
  const uint64_t readsBefore = TheTerminal.decoder.reads;
  const int64_t deadline = SteadyMilliseconds() + milliseconds;
  for (;;) {
    const int64_t now = SteadyMilliseconds();
    KeyWaiting();
    if (DecodedKeyReadAfter(TheTerminal.decoder, readsBefore, now)) return true;
    if (now >= deadline) return false;
    AwaitTerminal(TheTerminal, WaitLimit(now, deadline));
  }
}

void DeviceScrolled(uint8_t service, uint8_t count, uint8_t, uint8_t top, uint8_t left,
                    uint8_t bottom, uint8_t right) {
  PresenterScrolled(TheTerminal.presenter, service, count, top, left, bottom, right);
}

void DeviceBell() { PresenterBell(TheTerminal.presenter); }

uint64_t DeviceFreeMemory() { return SystemFreeMemory(); }
