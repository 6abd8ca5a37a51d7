// Runs a program in a pseudo-terminal and reads its screen through libvterm,
// a real terminal emulator, so that end-to-end tests see what a user sees:
// glyphs, palette colours, the cursor, the alternate and normal screens.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/emulator/emulated_screen.h"

struct PtyOptions {
  std::vector<std::string> argv;  // argv[0] is the program's path
  std::string directory;          // working directory; empty keeps ours
  // Set in the child's environment on top of ours; LANG and TERM default to
  // C.UTF-8 and xterm-256color unless given here. Every LC_* variable,
  // COLORTERM and the program's QUORVAL_* overrides are removed first, so
  // that the choice of character set and colours is the test's alone.
  std::vector<std::pair<std::string, std::string>> environment;
  // Removed from the child's environment after the above.
  std::vector<std::string> unset;
  int rows = 25;
  int columns = 80;
  // When set, the child's standard error goes to this file instead of the
  // terminal, so that a test can read what the program reported there.
  std::string errorFile;
  // The emulator's answers to the program's queries go back to it, as a
  // terminal's do; false plays a terminal that never answers.
  bool answerQueries = true;
  // Plays an 8-bit terminal (xterm started in the C locale): every byte is
  // a cell, 80h-9Fh are C1 controls.
  bool eightBit = false;
  // The program is a Windows one under wine: it leaves the terminal's
  // canonical mode only a while after its first output (keys sent before
  // then are eaten by the line discipline), it waits in no poll(2), and the
  // console's colours 7 and 0 reach the terminal as its defaults.
  bool underWine = false;
};

class PtyTerminal {
 public:
  explicit PtyTerminal(const PtyOptions& options);
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  // Sends bytes as typed keys.
  void Send(const std::string& bytes);
  // Pastes text (UTF-8) as the emulator does: bracketed when the program
  // asked for bracketed paste.
  void Paste(const std::string& text) { Send(screen_.PasteBytes(text)); }
  // Reads what the program wrote, waiting up to timeoutMs for the first
  // byte and returning with it; true when anything came.
  bool ReadOutput(int timeoutMs) { return Pump(timeoutMs); }
  // Waits until the program blocks in poll(2) for a key with all its output
  // read (under wine: until it has left canonical mode and written nothing
  // for a while); false on time-out or when the program ended.
  bool WaitUntilIdle(int timeoutMs = 5000);
  // From now on WaitUntilIdle watches this process, which the program
  // started (as a shell starts the viewer), in its place.
  void WatchForIdle(pid_t process) { watched_ = process; }
  // Waits until the screen shows text (UTF-8) somewhere; false on time-out.
  bool WaitForText(const std::string& text, int timeoutMs = 5000);
  // Waits for the program's end; its exit status, or 128 + the signal that
  // ended it; -1 on time-out.
  int WaitForExit(int timeoutMs = 5000);
  // The signal that killed the program; 0 while it runs or when it exited,
  // also with a status of 128 + n.
  int KilledBy() const { return killedBy_; }
  bool Running();

  void Resize(int rows, int columns);
  void Signal(int signalNumber);
  // Closes our side of the terminal, as when a terminal window is closed.
  void Hangup();

  // The emulated screen, rows and columns from 1. Row text is UTF-8 with
  // trailing blanks removed.
  std::string Row(int row) const;
  std::string ScreenText() const;  // all rows, each ended by '\n'
  char32_t CharAt(int row, int column) const;
  // Under wine the terminal's default colours read as the console's, light
  // grey (7) on black (0).
  CellColours ColoursAt(int row, int column) const;
  int CursorRow() const;
  int CursorColumn() const;
  bool CursorVisible() const { return screen_.CursorVisible(); }
  bool OnAlternateScreen() const { return screen_.OnAlternateScreen(); }
  // The terminal's modes (termios) as the program left them.
  termios Modes() const;

  // Everything the program wrote to the terminal, and a mark to count from.
  const std::string& Output() const { return output_; }
  size_t OutputMark() const { return output_.size(); }
  pid_t Pid() const { return pid_; }

 private:
  bool Pump(int timeoutMs);
  bool BlockedInPoll();
  bool WineSettled();
  void Reap(bool wait);

  int master_ = -1;
  pid_t pid_ = -1;
  pid_t watched_ = -1;
  int status_ = -1;
  bool answerQueries_;
  bool underWine_;
  int killedBy_ = 0;
  EmulatedScreen screen_;
  std::string output_;
};

// Input sequences as xterm sends them.
namespace Keys {
inline const std::string Up = "\x1b[A", Down = "\x1b[B", Right = "\x1b[C", Left = "\x1b[D";
inline const std::string Home = "\x1b[H", End = "\x1b[F", PgUp = "\x1b[5~", PgDn = "\x1b[6~";
inline const std::string Ins = "\x1b[2~", Del = "\x1b[3~", ShiftIns = "\x1b[2;2~";
inline const std::string CtrlHome = "\x1b[1;5H", CtrlEnd = "\x1b[1;5F";
inline const std::string F1 = "\x1bOP", F5 = "\x1b[15~", F7 = "\x1b[18~", F10 = "\x1b[21~";
inline const std::string Enter = "\r", Esc = "\x1b", Backspace = "\x7f", Tab = "\t";
inline const std::string AltW = "\x1bw", AltX = "\x1bx";
}  // namespace Keys
