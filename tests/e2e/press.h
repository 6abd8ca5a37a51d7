// A key sent once the program has settled, as a person presses it: the
// program drops keys typed ahead, so each key waits for the one before.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/pty_terminal.h"

inline void Press(PtyTerminal& terminal, const std::string& key) {
  ASSERT_TRUE(terminal.WaitUntilIdle()) << terminal.ScreenText();
  terminal.Send(key);
  ASSERT_TRUE(terminal.WaitUntilIdle()) << terminal.ScreenText();
}
