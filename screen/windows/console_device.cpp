// The console device on Windows: keys and pastes from the console's input
// records, read in batches; the screen through the presenter; every wait in
// WaitForMultipleObjects on the input and the control event, which takes no
// time while nothing comes.
#include <algorithm>

#include "screen/device.h"
#include "screen/trace.h"
#include "screen/windows/console.h"

ConsoleInput Input;

namespace {

constexpr DWORD RecordsPerRead = 512;

// What a batch became, in the trace: its keys by name, or its paste.
void TraceBatch(const ConsoleBatch& batch) {
  for (const ConsoleKey& key : batch.keys) TraceKey(key.key, key.shiftState);
  if (batch.isPaste) TraceLine("paste " + std::to_string(batch.paste.size()) + " bytes");
}

// Reads every record waiting now as one batch, without waiting.
void ReadPendingInput() {
  std::vector<INPUT_RECORD> records;
  for (;;) {
    DWORD waiting = 0;
    if (!GetNumberOfConsoleInputEvents(Hold.input, &waiting)) LoseConsole(1);
    if (waiting == 0) break;
    const size_t had = records.size();
    records.resize(had + std::min(waiting, RecordsPerRead));
    DWORD read = 0;
    if (!ReadConsoleInputW(Hold.input, &records[had], static_cast<DWORD>(records.size() - had), &read))
      LoseConsole(1);
    records.resize(had + read);
  }
  if (records.empty()) return;
  const int64_t readMs = SteadyMilliseconds();
  if (Tracing())
    for (const INPUT_RECORD& record : records) TraceLine("read " + RecordTrace(record));
  ConsoleBatch batch = SortBatch(records.data(), records.size(), readMs, ++Input.batches);
  if (Tracing()) TraceBatch(batch);
  for (const ConsoleKey& key : batch.keys) Input.keys.push_back(key);
  if (batch.isPaste && !batch.paste.empty())
    Input.pastes.push_back(ConsolePaste{std::move(batch.paste), readMs, Input.batches});
  if (batch.resized) {
    // The window may have moved or changed size: all of it again.
    ReadWindow();
    if (!PresentConsole(Presenter, Hold.output)) LoseConsole(1);
  }
}

// Waits up to timeoutMs (INFINITE: without limit, 0: not at all) for input
// or a control event, and reads what came. Throws ConsoleGone when the
// console goes away or a control event ends the program.
void AwaitConsole(DWORD timeoutMs) {
  CheckConsoleKept();
  const HANDLE waits[2] = {ControlEvent, Hold.input};
  const DWORD woken = WaitForMultipleObjects(2, waits, FALSE, timeoutMs);
  if (woken == WAIT_OBJECT_0) LoseConsole(ControlStatus);
  if (woken == WAIT_FAILED) LoseConsole(1);
  ReadPendingInput();
}

void Present() {
  CheckConsoleKept();
  if (!PresentConsole(Presenter, Hold.output)) LoseConsole(1);
}

// A batch brings keys or a paste, never both: the batch numbers tell which
// of the two came first.
bool KeyComesFirst() {
  return !Input.keys.empty() &&
         (Input.pastes.empty() || Input.keys.front().batch < Input.pastes.front().batch);
}

bool PasteComesFirst() {
  return !Input.pastes.empty() &&
         (Input.keys.empty() || Input.pastes.front().batch < Input.keys.front().batch);
}

bool KeyReadAfter(uint64_t batch) {
  return !Input.keys.empty() && Input.keys.back().batch > batch;
}

}  // namespace

bool DeviceTakeKey(PcKey& key, uint8_t& shiftState, InputArrival& arrival) {
  // What is pending is read before a key acts.
  AwaitConsole(0);
  if (!KeyComesFirst()) return false;
  const ConsoleKey& next = Input.keys.front();
  key = next.key;
  shiftState = next.shiftState;
  arrival = InputArrival{next.batch, next.readMs};
  Input.keys.pop_front();
  return true;
}

bool DeviceTakePaste(std::string& text, InputArrival& arrival) {
  if (!PasteComesFirst()) return false;
  text = std::move(Input.pastes.front().text);
  arrival = InputArrival{Input.pastes.front().batch, Input.pastes.front().readMs};
  Input.pastes.pop_front();
  return true;
}

uint64_t DeviceReads() { return Input.batches; }

// One batch takes every record waiting.
uint64_t DeviceReadPending() {
  AwaitConsole(0);
  return Input.batches;
}

void DeviceShow() { Present(); }

void DeviceWaitKey() {
  Present();
  while (Input.keys.empty() && Input.pastes.empty()) AwaitConsole(INFINITE);
}

bool DevicePause(int milliseconds) {
  Present();
  const uint64_t batchesBefore = Input.batches;
  const int64_t deadline = SteadyMilliseconds() + milliseconds;
  for (;;) {
    if (KeyReadAfter(batchesBefore)) return true;
    const int64_t left = deadline - SteadyMilliseconds();
    if (left <= 0) return false;
    AwaitConsole(static_cast<DWORD>(left));
  }
}

// The changed rows are found by comparing with what was sent; a scroll
// needs no hint.
void DeviceScrolled(uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t) {}

void DeviceBell() { ++Presenter.pendingBells; }

uint64_t DeviceFreeMemory() { return SystemFreeMemory(); }
