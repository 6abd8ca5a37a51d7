// The terminal's input and output: every write to it, every read from it,
// and the wait for either, which also wakes for the signals.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "screen/terminal/terminal.h"
#include "screen/terminal/tty.h"

using namespace tty;

namespace tty {

void ReadInput() {
  uint8_t bytes[4096];
  const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
  if (count > 0) {
    FeedKeyBytes(bytes, static_cast<size_t>(count), SteadyMilliseconds());
    TerminalReport report{};
    bool reported = false;
    bool redraw = false;
    const bool mayShape = CursorShapeCanBeGivenBack();
    while (TakeTerminalReport(report)) {
      if (report.kind == TerminalReport::CursorPosition)
        redraw = CharsetAnswered(report.column) || redraw;
      else
        WriteTerminal(TerminalReported(report));
      reported = true;
    }
    if (!reported) return;
    KeepFaultRestore();
    // The terminal told its cursor shape: the cursor takes the program's.
    if (!mayShape && CursorShapeCanBeGivenBack()) {
      PresenterMayShapeCursor(true);
      redraw = true;
    }
    if (redraw) PresentNow();
    return;
  }
  if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
  // End of input, or EIO after a hang-up: the terminal is gone.
  Lose(1);
}

}  // namespace tty

int64_t SteadyMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void WriteTerminal(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (written > 0) {
      done += static_cast<size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Someone made the terminal non-blocking: wait until it takes more.
      pollfd output{STDOUT_FILENO, POLLOUT, 0};
      poll(&output, 1, -1);
    } else {
      Lose(1);
    }
  }
}

void PresentNow() {
  if (!held || drawingHeld) return;
  const bool shapeChanged = PresenterChangedCursorShape();
  WriteTerminal(PresentScreen());
  if (PresenterChangedCursorShape() != shapeChanged) KeepFaultRestore();
}

void AwaitTerminal(int timeoutMs) {
  CheckTerminalKept();
  if (timeoutMs != 0) {
    const std::string settled = SettleTerminalModes();
    if (!settled.empty()) {
      WriteTerminal(settled);
      KeepFaultRestore();
    }
  }
  pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {signalPipe[0], POLLIN, 0}};
  if (poll(waits, 2, timeoutMs) < 0) {
    // A signal came: its byte is in the pipe.
    if (errno != EINTR) Lose(1);
    waits[0].revents = 0;
    waits[1].revents = POLLIN;
  }
  if (waits[1].revents & POLLIN) ActOnSignals();
  if (waits[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) ReadInput();
}
