#include "bench/bench_session.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "screen/terminal/key_decoder.h"

namespace {

int64_t Now() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The calls in which a program waits for a key: poll (the viewer; not the
// short poll that waits out a lone Esc), a blocking read of the terminal
// (less). Nothing when the call cannot be read (no ptrace access).
std::optional<bool> WaitsForKey(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
  std::string first;
  if (!(file >> first)) return std::nullopt;
  // "running", or -1 outside a syscall.
  if (first.empty() || (first[0] != '-' && (first[0] < '0' || first[0] > '9'))) return false;
  const long number = std::stol(first);
  if (number == SYS_read || number == SYS_ppoll) return true;
#ifdef SYS_poll
  unsigned long fds = 0, count = 0, timeout = 0;
  if (number == SYS_poll && file >> std::hex >> fds >> count >> timeout) {
    const int milliseconds = static_cast<int>(static_cast<unsigned>(timeout));
    return milliseconds < 0 || milliseconds > EscapeTimeoutMs;
  }
#endif
  return false;
}

// Every row but the first, which shows the viewer's free-memory figure.
std::string StableRows(const PtyTerminal& terminal) {
  const std::string screen = terminal.ScreenText();
  return screen.substr(screen.find('\n') + 1);
}

}  // namespace

bool BenchSession::Pump(int milliseconds) { return terminal_.ReadOutput(milliseconds); }

bool BenchSession::Settle(int timeoutMs) {
  const int64_t deadline = Now() + timeoutMs;
  while (Now() < deadline) {
    if (Pump(20)) continue;
    if (!terminal_.Running()) return false;
    // Waiting twice in a row with nothing written between: settled. Where
    // the wait cannot be seen, a quiet spell longer than a lone Esc's wait.
    const std::optional<bool> waiting = WaitsForKey(terminal_.Pid());
    if (!waiting) {
      if (!Pump(2 * EscapeTimeoutMs)) return true;
      continue;
    }
    if (*waiting && !Pump(20) && WaitsForKey(terminal_.Pid()).value_or(false)) return true;
  }
  return false;
}

size_t BenchSession::Key(const std::string& bytes) {
  const size_t mark = terminal_.OutputMark();
  terminal_.Send(bytes);
  Settle();
  return terminal_.OutputMark() - mark;
}

size_t BenchSession::Type(const std::string& utf8) {
  size_t written = 0;
  for (size_t start = 0; start < utf8.size();) {
    size_t end = start + 1;
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
    written += Key(utf8.substr(start, end - start));
    start = end;
  }
  return written;
}

std::string BenchSession::FirstScreen() const { return StableRows(terminal_); }

bool BenchSession::WaitForScreen(const std::string& screen, int timeoutMs) {
  const int64_t deadline = Now() + timeoutMs;
  while (StableRows(terminal_) != screen) {
    if (Now() >= deadline || !terminal_.Running()) return false;
    Pump(20);
  }
  return true;
}

void BenchSession::Idle(int milliseconds) {
  const int64_t deadline = Now() + milliseconds;
  while (Now() < deadline) Pump(static_cast<int>(deadline - Now()));
}

int BenchSession::Quit(const std::string& key, int timeoutMs) {
  terminal_.Send(key);
  return terminal_.WaitForExit(timeoutMs);
}

ProcessCounters ReadProcessCounters(pid_t pid) {
  ProcessCounters counters;
  const std::string base = "/proc/" + std::to_string(pid);
  std::ifstream statFile(base + "/stat");
  std::string stat((std::istreambuf_iterator<char>(statFile)), {});
  // The fields after the command name, which may hold blanks: state is
  // field 3, utime and stime fields 14 and 15.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  unsigned long long ticks = 0;
  for (int number = 3; number <= 15 && fields >> field; ++number)
    if (number >= 14) ticks += std::stoull(field);
  counters.cpuMs = 1000.0 * static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
  std::ifstream statusFile(base + "/status");
  std::string line;
  while (std::getline(statusFile, line)) {
    std::istringstream words(line);
    std::string name;
    long value = 0;
    words >> name >> value;
    if (name == "VmHWM:") counters.peakKiB = value;
    if (name == "voluntary_ctxt_switches:" || name == "nonvoluntary_ctxt_switches:")
      counters.wakeUps += value;
  }
  return counters;
}
