#include "fake/fake_device.h"

#include <cstring>
#include <deque>

#include "screen/device.h"

namespace {

struct ScriptedKey {
  PcKey key;
  uint8_t shift;
  bool duringPause;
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
  PcKey drained;
  while (TakeKey(drained)) {
  }
}

PcKey CharKey(uint8_t character) { return PcKey{character, 0}; }
PcKey ExtKey(uint8_t scanCode) { return PcKey{0, scanCode}; }

void FakeQueueKey(PcKey key, uint8_t shiftState) {
  script.push_back({key, shiftState, false, false, ""});
}
void FakeQueuePauseKey(PcKey key) { script.push_back({key, 0, true, false, ""}); }
void FakeTypeAhead(PcKey key) { waiting.push_back({key, 0, false, false, ""}); }
void FakeQueuePaste(const std::string& text) { script.push_back({{}, 0, false, true, text}); }
void FakePasteAhead(const std::string& text) { waitingPastes.push_back(text); }
void FakeOnWait(std::function<void()> observer) { waitObserver = std::move(observer); }
void FakeSetFreeMemory(uint64_t bytes) { freeMemory = bytes; }

int FakeBells() { return bells; }
int FakeWaits() { return waits; }
int FakePauses() { return pauses; }
int FakeLastPauseMilliseconds() { return lastPause; }
int FakeScrollHints() { return scrollHints; }

uint8_t CharAt(int row, int column) { return ScreenMemory[CellOffset(row, column)]; }
uint8_t AttrAt(int row, int column) { return ScreenMemory[CellOffset(row, column) + 1]; }

std::string TextAt(int row, int from, int to) {
  std::string text;
  for (int column = from; column <= to; ++column) text += static_cast<char>(CharAt(row, column));
  return text;
}

bool DeviceTakeKey(PcKey& key, uint8_t& shiftState) {
  if (waiting.empty()) return false;
  key = waiting.front().key;
  shiftState = waiting.front().shift;
  waiting.pop_front();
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
  if (script.empty() || !script.front().duringPause) return false;
  script.pop_front();
  return true;
}

void DeviceShow() {}

void DeviceScrolled(uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t) { ++scrollHints; }
void DeviceBell() { ++bells; }
uint64_t DeviceFreeMemory() { return freeMemory; }
void DeviceEnd(int status) { throw FakeProgramEnded{status}; }
void DeviceFail(const std::string& report) { throw FakeProgramFailed{report}; }
