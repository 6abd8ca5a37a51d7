// The terminal's input and output: every write to it, every read from it,
// and the wait for either, which also wakes for the signals.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "screen/terminal/terminal.h"
#include "screen/trace.h"
#include "screen/terminal/tty.h"

using namespace tty;

namespace tty {

bool WriteToTerminal(const std::string& bytes, int limitMs) {
  // The deadline is fixed once, so every wait below shares one budget: with limitMs 200, a first
  // wait of 150 ms leaves 50 for the next. A negative limit never reads it.
  const int64_t deadline = limitMs < 0 ? 0 : SteadyMilliseconds() + limitMs;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (written > 0) {
      done += static_cast<size_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    // errno means something only after a negative result, so a write of 0 bytes is tested first
    // and counts as failure; retrying it could loop forever.
    if (written == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return false;
    // Someone made the terminal non-blocking: wait until it takes more.
    int wait = -1;
    if (limitMs >= 0) {
      const int64_t left = deadline - SteadyMilliseconds();
      if (left <= 0) return false;
      wait = static_cast<int>(left);
    }
    pollfd output{STDOUT_FILENO, POLLOUT, 0};
    const int ready = poll(&output, 1, wait);
    // An interrupted poll goes round to the write again, and the time left is worked out anew.
    if (ready == 0 || (ready < 0 && errno != EINTR)) return false;
  }
  return true;
}

ssize_t ReadTerminal(uint8_t* bytes, size_t room) {
  const ssize_t count = read(STDIN_FILENO, bytes, room);
  // Nothing is called between a failed read and the return, so ReadInput still finds read's errno.
  if (count > 0 && Tracing()) TraceBytes("read", bytes, static_cast<size_t>(count));
  return count;
}

void ReadInput(Terminal& terminal) {
  uint8_t bytes[4096];
  const ssize_t count = ReadTerminal(bytes, sizeof bytes);
  if (count > 0) {
    FeedKeyBytes(terminal.decoder, terminal.encoding, bytes, static_cast<size_t>(count), SteadyMilliseconds());
    TerminalReport report{};
    bool reported = false;
    bool redraw = false;
    // Taken before the reports are handled, so that only the change from false to true below lets
    // the presenter set the shape.
    const bool mayShape = CursorShapeCanBeGivenBack(terminal.modes);
    while (TakeTerminalReport(terminal.decoder, report)) {
      // The call stands left of the ||, so it runs for each cursor report even when a redraw is
      // already due.
      if (report.kind == TerminalReport::CursorPosition)
        redraw = CharsetAnswered(terminal, report.column) || redraw;
      else
        WriteTerminal(terminal, TerminalReported(terminal.modes, report));
      reported = true;
    }
    if (!reported) return;
    KeepFaultRestore(terminal);
    // The terminal told its cursor shape: the cursor takes the program's.
    if (!mayShape && CursorShapeCanBeGivenBack(terminal.modes)) {
      terminal.presenter.shapeAllowed = true;
      redraw = true;
    }
    if (redraw) PresentNow(terminal);
    return;
  }
  // A count of 0 is end of input and falls through to Lose, which throws.
  if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
  // End of input, or EIO after a hang-up: the terminal is gone.
  Lose(terminal, 1);
}

}  // namespace tty

int64_t SteadyMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void WriteTerminal(Terminal& terminal, const std::string& bytes) {
  if (!WriteToTerminal(bytes, -1)) Lose(terminal, 1);
}

void PresentNow(Terminal& terminal) {
  if (!Handlers.held || terminal.tty.drawingHeld) return;
  // Read before PresentScreen, which may change it; the fault handlers' copy is rebuilt only when
  // it did.
  const bool shapeChanged = terminal.presenter.shapeChanged;
  WriteTerminal(terminal, PresentScreen(terminal.presenter, terminal.encoding));
  if (terminal.presenter.shapeChanged != shapeChanged) KeepFaultRestore(terminal);
}

void AwaitTerminal(Terminal& terminal, int timeoutMs) {
  CheckTerminalKept(terminal);
  // A timeout of 0 is only a look at the input, so modes still unanswered are left unsettled.
  if (timeoutMs != 0) {
    const std::string settled = SettleTerminalModes(terminal.modes);
    if (!settled.empty()) {
      WriteTerminal(terminal, settled);
      KeepFaultRestore(terminal);
    }
  }
  pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {Handlers.signalPipe[0], POLLIN, 0}};
  if (poll(waits, 2, timeoutMs) < 0) {
    // A signal came: its byte is in the pipe.
    if (errno != EINTR) Lose(terminal, 1);
    // After a failed poll revents cannot be relied on: input is marked not ready, since reading it
    // could block.
    waits[0].revents = 0;
    waits[1].revents = POLLIN;
  }
  if (waits[1].revents & POLLIN) ActOnSignals(terminal);
  // Hang-up and error flags also lead to the read, whose result then ends in Lose; ignored, they
  // would make each later poll return at once.
  if (waits[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) ReadInput(terminal);
}
