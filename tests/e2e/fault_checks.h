// Checks shared by the fault and security tests: the terminal as the program
// left it, and what it wrote to standard error.
#pragma once

#include <gtest/gtest.h>
#include <termios.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/e2e/pty_terminal.h"

// Back on the normal screen, the cursor shown, the line discipline as a shell
// wants it (the modes forkpty starts with).
inline void ExpectTerminalRestored(const PtyTerminal& terminal) {
  EXPECT_FALSE(terminal.OnAlternateScreen()) << "still on the alternate screen";
  EXPECT_TRUE(terminal.CursorVisible()) << "cursor left hidden";
  const termios modes = terminal.Modes();
  EXPECT_TRUE(modes.c_lflag & ICANON) << "left without canonical input";
  EXPECT_TRUE(modes.c_lflag & ECHO) << "left without echo";
  EXPECT_TRUE(modes.c_lflag & ISIG) << "left without signal keys";
  EXPECT_TRUE(modes.c_iflag & ICRNL) << "left without CR translation";
  EXPECT_TRUE(modes.c_oflag & OPOST) << "left without output processing";
}

inline std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The one line of a report: its text without the line end; fails the test
// when the text is not exactly one line.
inline std::string OneLine(const std::string& text) {
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
  return text.empty() ? text : text.substr(0, text.size() - 1);
}
