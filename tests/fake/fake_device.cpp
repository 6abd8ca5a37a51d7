/*
 * Plays the console device on a simulated clock, so no real time passes in a test. The queue
 * functions append reads to a script; waits, pauses and looks move due reads to a waiting queue,
 * where each input is stamped with its read's number and the clock; the take functions hand inputs
 * out from its front. Signals are raised for real but only recorded, and turn into an exception at
 * a later device call. All state is shared by the whole process, so a test starts with FakeReset.
 */
#include "fake/fake_device.h"

#include <csignal>
#include <cstring>
#include <deque>
#include <vector>

#include "screen/device.h"

namespace {

// When a scripted read comes: during the next wait that finds nothing
// waiting, during the next pause, or a given time after the read before it.
enum class Comes { AtNextWait, DuringPause, After };

struct ScriptedInput {
  FakeInput input;
  // The signal raised as the program takes this input, 0 for none.
  uint8_t shift;
  int signalBehind;
  // How far the clock moves once this input is taken.
  int workMs;
};

struct ScriptedRead {
  Comes comes;
  // Counts only for Comes::After, from lastComeMs.
  int afterMs;
  std::vector<ScriptedInput> inputs;
};

struct WaitingInput {
  ScriptedInput scripted;
  InputArrival arrival;
};

// A person's keys come this long after each other, and keys typed while the
// program was busy were read this long after the one before them: never
// within a burst.
constexpr int64_t KeystrokeMs = 1000;

std::deque<ScriptedRead> script;
std::deque<WaitingInput> waiting;
std::function<void()> waitObserver;
// Never set back, so that the keys of one test are never of the burst of
// another's.
int64_t clockMs = 0;
// Raised before the inputs are stamped, so the first read is number 1. FakeReset leaves it
// running, as it does the clock.
uint64_t reads = 0;
// When the read scripted last came, as scripted (the read may come later).
int64_t lastComeMs = 0;
uint64_t freeMemory = 524288;
int bells = 0;
int waits = 0;
int pauses = 0;
int lastPause = 0;
int scrollHints = 0;
int signalAtShow = 0;
// The last signal given a handler here, kept so that FakeReset can restore the default action.
int signalHandled = 0;
volatile std::sig_atomic_t signalRecorded = 0;

void RecordSignal(int signo) { signalRecorded = signo; }

void RaiseSignal(int signo) {
  // The C library's signal(), which Windows has too: raise() runs the
  // handler at once, before it returns.
  std::signal(signo, RecordSignal);
  signalHandled = signo;
  raise(signo);
}

void ActOnRecordedSignal() {
  const int signo = signalRecorded;
  if (signo == 0) return;
  // Cleared before the throw, so one signal ends the program once. Signal 15, for example, gives
  // status 143.
  signalRecorded = 0;
  throw ConsoleGone{128 + signo};
}

ScriptedRead OneInput(Comes comes, const FakeInput& input, uint8_t shift = 0) {
  return ScriptedRead{comes, 0, {ScriptedInput{input, shift, 0, 0}}};
}

std::vector<ScriptedInput> Scripted(const std::vector<FakeInput>& inputs) {
  std::vector<ScriptedInput> scripted;
  for (const FakeInput& input : inputs) scripted.push_back(ScriptedInput{input, 0, 0, 0});
  return scripted;
}

// The read of a scripted read, now, as the clock stands.
void Read(const ScriptedRead& read, int64_t comeMs) {
  lastComeMs = comeMs;
  ++reads;
  for (const ScriptedInput& input : read.inputs)
    waiting.push_back(WaitingInput{input, InputArrival{reads, clockMs}});
}

int64_t ComesAt(const ScriptedRead& read) { return lastComeMs + read.afterMs; }

// The reads timed to come by now; the program reads them at its next look.
void Look() {
  // Only the front of the script is looked at: a read meant for a wait or a pause holds back the
  // timed reads behind it.
  while (!script.empty() && script.front().comes == Comes::After &&
         ComesAt(script.front()) <= clockMs) {
    Read(script.front(), ComesAt(script.front()));
    script.pop_front();
  }
}

// A read typed while the program was busy, waiting now.
void ReadAhead(const FakeInput& input) {
  clockMs += KeystrokeMs;
  Read(OneInput(Comes::AtNextWait, input), clockMs);
}

bool Take(bool paste, WaitingInput& taken) {
  Look();
  // Inputs leave strictly in order, so a paste at the front hides the keys behind it until it is
  // taken, and the other way round.
  if (waiting.empty() || waiting.front().scripted.input.isPaste != paste) return false;
  taken = waiting.front();
  waiting.pop_front();
  // The arrival was stamped earlier and stays as it was. Timed reads that fall due during this
  // work are read at the next Look.
  clockMs += taken.scripted.workMs;
  if (taken.scripted.signalBehind != 0) RaiseSignal(taken.scripted.signalBehind);
  return true;
}

}  // namespace

void FakeReset() {
  std::memset(ScreenMemory, 0, sizeof ScreenMemory);
  Cursor = CursorState{1, 1, false, 6, 7};
  script.clear();
  waiting.clear();
  waitObserver = nullptr;
  freeMemory = 524288;
  bells = waits = pauses = lastPause = scrollHints = 0;
  if (signalHandled != 0) signal(signalHandled, SIG_DFL);
  signalAtShow = signalHandled = signalRecorded = 0;
  // Ten seconds on, with timed reads of the new test counted from here.
  clockMs += 10 * KeystrokeMs;
  lastComeMs = clockMs;
  PcKey drained;
  std::string text;
  // The queues and the recorded signal are already cleared, so the device has nothing to give or
  // throw during these calls.
  while (TakeKey(drained) || TakePaste(text)) {
  }
}

FakeInput FakePaste(const std::string& text) {
  FakeInput input;
  input.isPaste = true;
  input.text = text;
  return input;
}

void FakeQueueKey(PcKey key, uint8_t shiftState) {
  script.push_back(OneInput(Comes::AtNextWait, key, shiftState));
}
void FakeQueuePauseKey(PcKey key) { script.push_back(OneInput(Comes::DuringPause, key)); }
void FakeTypeAhead(PcKey key) { ReadAhead(key); }
void FakeQueuePaste(const std::string& text) {
  script.push_back(OneInput(Comes::AtNextWait, FakePaste(text)));
}
void FakePasteAhead(const std::string& text) { ReadAhead(FakePaste(text)); }
void FakeQueueRead(const std::vector<FakeInput>& inputs) {
  script.push_back(ScriptedRead{Comes::AtNextWait, 0, Scripted(inputs)});
}
void FakeQueueReadAfter(int milliseconds, const std::vector<FakeInput>& inputs) {
  script.push_back(ScriptedRead{Comes::After, milliseconds, Scripted(inputs)});
}
// Changes the last input in the script, so a queue call must come first; input typed ahead never
// enters the script.
void FakeWorkAfterLastKey(int milliseconds) { script.back().inputs.back().workMs = milliseconds; }
void FakeOnWait(std::function<void()> observer) { waitObserver = std::move(observer); }
void FakeSignalAtNextShow(int signalNumber) { signalAtShow = signalNumber; }
void FakeSignalAfterLastKey(int signalNumber) {
  script.back().inputs.back().signalBehind = signalNumber;
}
void FakeSetFreeMemory(uint64_t bytes) { freeMemory = bytes; }

int FakeBells() { return bells; }
int FakeWaits() { return waits; }
int FakePauses() { return pauses; }
int FakeLastPauseMilliseconds() { return lastPause; }
int FakeScrollHints() { return scrollHints; }

uint8_t CharAt(int row, int column) { return CellsAt(row, column).Character(); }
uint8_t AttrAt(int row, int column) { return CellsAt(row, column).Attr(); }

std::string TextAt(int row, int from, int to) {
  std::string text;
  for (int column = from; column <= to; ++column) text += static_cast<char>(CharAt(row, column));
  return text;
}

bool DeviceTakeKey(PcKey& key, uint8_t& shiftState, InputArrival& arrival) {
  ActOnRecordedSignal();
  WaitingInput taken{};
  if (!Take(false, taken)) return false;
  key = taken.scripted.input.key;
  shiftState = taken.scripted.shift;
  arrival = taken.arrival;
  return true;
}

bool DeviceTakePaste(std::string& text, InputArrival& arrival) {
  WaitingInput taken{};
  if (!Take(true, taken)) return false;
  text = taken.scripted.input.text;
  arrival = taken.arrival;
  return true;
}

uint64_t DeviceReads() { return reads; }

uint64_t DeviceReadPending() {
  Look();
  return reads;
}

// Input already waiting returns at once, without calling the observer. The observer runs before
// the script is examined, so it can still queue the read this wait will take.
void DeviceWaitKey() {
  ++waits;
  ActOnRecordedSignal();
  Look();
  if (!waiting.empty()) return;
  if (waitObserver) waitObserver();
  if (script.empty() || script.front().comes == Comes::DuringPause) throw FakeScriptEnded{};
  const ScriptedRead read = script.front();
  script.pop_front();
  if (read.comes == Comes::After) {
    // A read the observer queues may already be overdue; the clock must not go back for it.
    if (ComesAt(read) > clockMs) clockMs = ComesAt(read);
    Read(read, ComesAt(read));
  } else {
    clockMs += KeystrokeMs;
    Read(read, clockMs);
  }
}

bool DevicePause(int milliseconds) {
  ++pauses;
  lastPause = milliseconds;
  ActOnRecordedSignal();
  const int64_t deadline = clockMs + milliseconds;
  // Keys read before the pause don't end it, but a read that fell due earlier and is first seen by
  // the Look below does. Pastes never end it.
  const uint64_t readsBefore = reads;
  for (;;) {
    Look();
    for (const WaitingInput& input : waiting)
      if (input.arrival.read > readsBefore && !input.scripted.input.isPaste) return true;
    if (script.empty()) break;
    const ScriptedRead& read = script.front();
    if (read.comes == Comes::DuringPause) {
      // The key comes a tenth into the pause: 20 ms into one of 200 ms. The next turn of the loop
      // finds it and returns true.
      clockMs += milliseconds / 10;
      Read(read, clockMs);
      // Popped only after Read, since read refers to the front of the script.
      script.pop_front();
    } else if (read.comes == Comes::After && ComesAt(read) <= deadline) {
      // Only moves the clock; the Look of the next turn does the reading.
      if (ComesAt(read) > clockMs) clockMs = ComesAt(read);
    } else {
      break;
    }
  }
  clockMs = deadline;
  return false;
}

void DeviceShow() {
  const int signo = signalAtShow;
  // Cleared first, so only one show raises it. The handler just records it, and this call returns
  // normally.
  signalAtShow = 0;
  if (signo != 0) RaiseSignal(signo);
}

void DeviceScrolled(uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t) { ++scrollHints; }
void DeviceBell() { ++bells; }
uint64_t DeviceFreeMemory() { return freeMemory; }
// Throwing takes control back to the test where a real device would end the process.
void DeviceEnd(int status) { throw FakeProgramEnded{status}; }
void DeviceFail(const std::string& report) { throw FakeProgramFailed{report}; }
