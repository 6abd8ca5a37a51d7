#include "fake/fake_device.h"

#include <csignal>
#include <cstring>
#include <deque>

#include "screen/device.h"

namespace {

struct ScriptedKey {
  PcKey key;
  uint8_t shift;
  bool duringPause;
  int signalBehind;
  bool isPaste;
  std::string paste;
};

std::deque<ScriptedKey> script;
std::deque<ScriptedKey> waiting;
std::deque<std::string> waitingPastes;
std::function<void()> waitObserver;
uint64_t freeMemory = 524288;
int bells = 0;
int waits = 0;
int pauses = 0;
int lastPause = 0;
int scrollHints = 0;
int signalAtShow = 0;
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
  signalRecorded = 0;
  throw ConsoleGone{128 + signo};
}

}  // namespace

void FakeReset() {
  std::memset(ScreenMemory, 0, sizeof ScreenMemory);
  Cursor = CursorState{1, 1, false, 6, 7};
  script.clear();
  waiting.clear();
  waitingPastes.clear();
  waitObserver = nullptr;
  freeMemory = 524288;
  bells = waits = pauses = lastPause = scrollHints = 0;
  if (signalHandled != 0) signal(signalHandled, SIG_DFL);
  signalAtShow = signalHandled = signalRecorded = 0;
  PcKey drained;
  while (TakeKey(drained)) {
  }
}

PcKey CharKey(uint8_t character) { return PcKey{character, 0}; }
PcKey ExtKey(uint8_t scanCode) { return PcKey{0, scanCode}; }

void FakeQueueKey(PcKey key, uint8_t shiftState) {
  script.push_back({key, shiftState, false, 0, false, ""});
}
void FakeQueuePauseKey(PcKey key) { script.push_back({key, 0, true, 0, false, ""}); }
void FakeTypeAhead(PcKey key) { waiting.push_back({key, 0, false, 0, false, ""}); }
void FakeQueuePaste(const std::string& text) { script.push_back({{}, 0, false, 0, true, text}); }
void FakePasteAhead(const std::string& text) { waitingPastes.push_back(text); }
void FakeOnWait(std::function<void()> observer) { waitObserver = std::move(observer); }
void FakeSignalAtNextShow(int signalNumber) { signalAtShow = signalNumber; }
void FakeSignalAfterLastKey(int signalNumber) { script.back().signalBehind = signalNumber; }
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

bool DeviceTakeKey(PcKey& key, uint8_t& shiftState) {
  ActOnRecordedSignal();
  if (waiting.empty()) return false;
  key = waiting.front().key;
  shiftState = waiting.front().shift;
  const int signalBehind = waiting.front().signalBehind;
  waiting.pop_front();
  if (signalBehind != 0) RaiseSignal(signalBehind);
  return true;
}

bool DeviceTakePaste(std::string& text) {
  if (waitingPastes.empty()) return false;
  text = waitingPastes.front();
  waitingPastes.pop_front();
  return true;
}

void DeviceWaitKey() {
  ++waits;
  ActOnRecordedSignal();
  if (!waiting.empty() || !waitingPastes.empty()) return;
  if (waitObserver) waitObserver();
  if (script.empty() || script.front().duringPause) throw FakeScriptEnded{};
  if (script.front().isPaste)
    waitingPastes.push_back(script.front().paste);
  else
    waiting.push_back(script.front());
  script.pop_front();
}

bool DevicePause(int milliseconds) {
  ++pauses;
  lastPause = milliseconds;
  ActOnRecordedSignal();
  if (script.empty() || !script.front().duringPause) return false;
  script.pop_front();
  return true;
}

void DeviceShow() {
  const int signo = signalAtShow;
  signalAtShow = 0;
  if (signo != 0) RaiseSignal(signo);
}

void DeviceScrolled(uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t) { ++scrollHints; }
void DeviceBell() { ++bells; }
uint64_t DeviceFreeMemory() { return freeMemory; }
void DeviceEnd(int status) { throw FakeProgramEnded{status}; }
void DeviceFail(const std::string& report) { throw FakeProgramFailed{report}; }
