// Instruction counts through valgrind's callgrind tool, which counts every
// instruction the program runs, the dynamic loader's included, the same way
// on every machine (perf's counters are often not there in a VM).
#pragma once

#include <string>

#include "tests/e2e/pty_terminal.h"

// The options that run the program of `options` under callgrind, with its
// counts and valgrind's own messages in files under `directory` (so that
// nothing but the program writes to the terminal).
PtyOptions UnderCallgrind(const PtyOptions& options, const std::string& directory);
// The instructions counted in a run made with UnderCallgrind, once it ended.
double CountedInstructions(const std::string& directory);
