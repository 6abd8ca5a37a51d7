// The input trace: with QUORVAL_TRACE=FILE, the console device appends to
// FILE what it read and what it made of it, one line each, for a user to
// send in when a terminal's keys do not do what they should. Every line
// begins with the milliseconds since the trace began:
//
//   0 colours 256
//   0 charset utf-8
//   1520 read 1b 4f 50
//   1520 key F1
//   3007 read 1b 5b 39 39 7a
//   3007 unknown 1b 5b 39 39 7a
//   4100 paste 12 bytes
//   12 answer mode 2004 reset
//
// The lines and the names of the keys are the same on every device; only
// the file's opening is the platform's (trace_posix.cpp, trace_windows.cpp).
// Off, nothing here is called but Tracing().
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "screen/screen.h"

// The trace's file, or -1 when there is none.
extern int TraceFile;

inline bool Tracing() { return TraceFile >= 0; }

// Opens the file that QUORVAL_TRACE names, when it names one. A file that
// cannot be opened, or that is no regular file, is a usage error: a message
// on standard error and exit status 2.
void StartTrace();
// The file QUORVAL_TRACE names, in UTF-8; false when it names none.
bool TraceFileNamed(std::string& path);
// Opens a trace file (a UTF-8 name) for appending, created for the user
// alone, never through a symbolic link (on Windows, any reparse point)
// where the platform can tell; -1, with the reason in `failure`, when it
// cannot be opened or is no regular file.
int OpenTraceFile(const std::string& path, std::string& failure);
// Says on standard error why the trace cannot be written (UTF-8).
void ReportTraceFailure(const std::string& message);

// "<ms> text".
void TraceLine(std::string_view text);
// "<ms> what 1b 4f 50": the bytes in hexadecimal.
void TraceBytes(std::string_view what, const uint8_t* bytes, size_t count);
// "<ms> key F1".
void TraceKey(PcKey key, uint8_t shiftState);
