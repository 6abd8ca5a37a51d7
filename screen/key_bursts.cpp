// The keys the program takes, and the keys it drops as typed ahead.
//
// A PC keyboard gave one key at a time, and every wait dropped the keys that
// had piled up before it, so that keys pressed while the program was busy
// never acted. A terminal's transport (ssh, a busy link) delivers keys
// typed one after another in one read, and none of them was typed ahead. So
// a wait drops a waiting key only when it is typed ahead: read before the
// wait began and not of the burst of the key last taken, or read during the
// export's pause. A burst begins with a key that came while the program
// waited; it holds the keys of that key's read and those read within BurstMs
// of it, measured from that first key, so that a held key's auto-repeat is
// no endless burst. Keys are judged by when they were read, and the device
// reads what is pending before each key is taken: a key read after a long
// search is read long after the burst began.
//
// The keys are judged one at a time at the front of what waits, which is
// enough: the keys of a burst come before the keys typed after them, and a
// new burst begins only once everything read before it is taken or dropped.
#include <optional>

#include "screen/device.h"
#include "screen/screen.h"

namespace {

constexpr int64_t BurstMs = 50;

struct Input {
  bool paste;
  PcKey key;
  uint8_t shift;
  std::string text;
  InputArrival arrival;
};

// The next key or paste, taken from the device to be looked at.
std::optional<Input> next;
// The arrival of the key that began the current burst; read 0: none yet.
InputArrival burst{0, 0};
// The device's reads when the current wait began.
uint64_t readsAtWait = 0;
// The reads of the last export's pause: after the first, up to the second.
uint64_t readsBeforePause = 0, readsAfterPause = 0;
uint8_t shiftStateByte = 0;

bool LookAtNext() {
  if (next) return true;
  Input input{};
  if (DeviceTakeKey(input.key, input.shift, input.arrival)) {
    input.paste = false;
  } else if (DeviceTakePaste(input.text, input.arrival)) {
    input.paste = true;
  } else {
    return false;
  }
  next = std::move(input);
  return true;
}

bool OfTheBurst(const InputArrival& arrival) {
  return burst.read != 0 &&
         (arrival.read == burst.read || arrival.milliseconds - burst.milliseconds <= BurstMs);
}

bool TypedAhead(const InputArrival& arrival) {
  const bool duringPause = arrival.read > readsBeforePause && arrival.read <= readsAfterPause;
  return duringPause || (arrival.read <= readsAtWait && !OfTheBurst(arrival));
}

// A key or paste that came during the wait, in a read of its own, begins
// a burst.
void Taken(const InputArrival& arrival) {
  if (arrival.read > readsAtWait && arrival.read != burst.read) burst = arrival;
  next.reset();
}

}  // namespace

void DropKeysTypedAhead(bool dropPastes) {
  readsAtWait = DeviceReadPending();
  while (LookAtNext() && (next->paste ? dropPastes : TypedAhead(next->arrival))) next.reset();
}

bool TakeKey(PcKey& key) {
  if (!LookAtNext() || next->paste) return false;
  key = next->key;
  shiftStateByte = next->shift;
  Taken(next->arrival);
  return true;
}

bool TakePaste(std::string& text) {
  if (!LookAtNext() || !next->paste) return false;
  text = std::move(next->text);
  Taken(next->arrival);
  return true;
}

// The keys of a burst act one after another on the screen memory; the
// terminal is brought up to date only when none is left.
void WaitForKey() {
  if (!LookAtNext()) DeviceWaitKey();
}

uint8_t ShiftState() { return shiftStateByte; }

// The keys of the burst that were read before the pause wait for after it.
// A key read during it ends it; it and everything else read meanwhile, and
// what came while the program worked on the way to the pause, never act.
void PauseOrKey(int milliseconds) {
  readsBeforePause = DeviceReads();
  DevicePause(milliseconds);
  readsAfterPause = DeviceReadPending();
}
