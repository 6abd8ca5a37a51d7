// The fake console device of the unit tests: scripted keys and pastes on a
// clock of its own, terminating signals at chosen moments, a settable free
// memory, and the screen memory open to inspection.
//
// Keys and pastes come in reads, as from a terminal. A scripted key or paste
// arrives during a later wait, one read per wait, as a person types while
// the program waits, each a second after the one before; a key typed ahead
// is already waiting when the program looks, read while it was busy, and the
// readers discard it. Reads scripted with a time come when the clock gets
// there: a wait moves the clock on to them, and so does the work a key is
// said to start. When a wait finds the script empty it throws
// FakeScriptEnded, so a test can run the program as far as its keys go.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "screen/screen.h"

struct FakeScriptEnded {};
struct FakeProgramEnded {
  int status;
};
struct FakeProgramFailed {
  std::string report;
};

// Blank screen memory (zero bytes), cursor reset, script and counters empty.
void FakeReset();

// A key that arrives during the next wait that finds no key waiting.
void FakeQueueKey(PcKey key, uint8_t shiftState = 0);
// A key that is pressed during the next pause and ends it.
void FakeQueuePauseKey(PcKey key);
// A key that is already waiting now, typed while the program was busy.
void FakeTypeAhead(PcKey key);
// A paste (CP866 text) that arrives during the next wait that finds nothing
// waiting, and one that is already waiting now.
void FakeQueuePaste(const std::string& text);
void FakePasteAhead(const std::string& text);

// One key or one paste of a read.
struct FakeInput {
  FakeInput() = default;
  FakeInput(PcKey pcKey) : key(pcKey) {}  // implicit: a key of a read is written as the key
  PcKey key{};
  bool isPaste = false;
  std::string text;
};
FakeInput FakePaste(const std::string& text);
// Keys and pastes that come together in one read, during the next wait that
// finds nothing waiting.
void FakeQueueRead(const std::vector<FakeInput>& inputs);
// A read that the terminal delivers this long after the read scripted
// before it came, whatever the program does then: a wait takes it when it
// comes; when the program is busy, it is read at the program's next look.
void FakeQueueReadAfter(int milliseconds, const std::vector<FakeInput>& inputs);
// The work that the last key scripted starts keeps the program this long
// from looking at the keys.
void FakeWorkAfterLastKey(int milliseconds);
// Called at every wait for a key, before the key arrives.
void FakeOnWait(std::function<void()> observer);

// A terminating signal, raised for real, that arrives at the next
// DeviceShow (the start-up's comes just before the load), or right after
// the program has taken the last key queued (during the work that key
// starts). The fake records it as the terminal device's handler does and,
// like that device, acts on it only in its next wait (a wait for a key, a
// pause, a look for a waiting key): it throws ConsoleGone{128 + signal}.
void FakeSignalAtNextShow(int signalNumber);
void FakeSignalAfterLastKey(int signalNumber);

void FakeSetFreeMemory(uint64_t bytes);

int FakeBells();
int FakeWaits();
// The pauses so far and the time asked for by the last one.
int FakePauses();
int FakeLastPauseMilliseconds();
// The scroll hints the console gave the device so far.
int FakeScrollHints();

// Cell access for assertions.
uint8_t CharAt(int row, int column);
uint8_t AttrAt(int row, int column);
// The characters of row, columns from..to, as a byte string.
std::string TextAt(int row, int from, int to);
