// The terminal that stands in for the PC console.
#pragma once

// Takes the terminal for the program: raw mode, the alternate screen, no
// auto-wrap, the signal handlers. When standard input or output is not a
// terminal, says so on standard error and ends the program with status 1,
// the terminal untouched.
void StartTerminal();
