// One program under measurement in the end-to-end harness's pseudo-terminal:
// keys sent one at a time with the bytes each one made the program write,
// and what the kernel counts of the process.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "tests/e2e/pty_terminal.h"

class BenchSession {
 public:
  explicit BenchSession(const PtyOptions& options) : terminal_(options) {}

  // Waits until the program waits for a key with all its output read.
  // Unlike the harness's own wait this also takes a blocking read(2) on
  // the terminal for waiting, which is how less waits.
  bool Settle(int timeoutMs = 10000);
  // Sends a key, settles, and gives the bytes the program wrote for it.
  size_t Key(const std::string& bytes);
  // Types text one character at a time, settling after each, as a user
  // does (the viewer drops keys typed ahead); the bytes written for all.
  size_t Type(const std::string& utf8);
  // The screen's text, but for the first row, where the viewer shows how
  // much memory is free.
  std::string FirstScreen() const;
  // Reads the terminal until FirstScreen() is `screen`; false on time-out.
  bool WaitForScreen(const std::string& screen, int timeoutMs = 10000);
  // Reads the terminal for a while without sending anything.
  void Idle(int milliseconds);
  int Quit(const std::string& key, int timeoutMs = 30000);

  PtyTerminal& Terminal() { return terminal_; }

 private:
  bool Pump(int milliseconds);
  PtyTerminal terminal_;
};

struct ProcessCounters {
  double cpuMs = 0;       // user plus system time
  long wakeUps = 0;       // voluntary and involuntary context switches
  long peakKiB = 0;       // VmHWM
};

ProcessCounters ReadProcessCounters(pid_t pid);
