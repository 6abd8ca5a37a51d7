// The device behind the console: the terminal in the program, a fake in the
// tests, chosen at link time. Only the console services call these, but for
// the start and the character set of the reports, which the application
// asks for itself.
#pragma once

#include <cstdint>
#include <string>

#include "screen/screen.h"

// Takes the console for the program. When standard input or output is not a
// console the device can take, says so on standard error and ends the
// program with status 1, the console untouched.
void StartDevice();
// Chooses from the environment, without taking the console, the character
// set the device shows (and its colours); a bad choice is a usage error: a
// message on standard error and exit status 2.
void ChooseDeviceCharset();
// The bytes that show a CP866 byte in the chosen character set, for the
// reports written to standard output: one character, never a control.
std::string DeviceGlyphBytes(uint8_t byte);

// When a key or a paste came in: the number of the device's read of input
// that brought its first byte (reads are counted from 1), and the time of
// that read in milliseconds on a steady clock. Which keys are typed ahead
// is decided above the devices, from these alone.
struct InputArrival {
  uint64_t read;
  int64_t milliseconds;
};

// Keys and pastes wait in the order they came in. The next one, when it is
// a key, without waiting: the Shift keys held with it and its arrival.
bool DeviceTakeKey(PcKey& key, uint8_t& shiftState, InputArrival& arrival);
// The next one, when it is a paste (in CP866), without waiting.
bool DeviceTakePaste(std::string& text, InputArrival& arrival);
// How many reads of input there have been so far.
uint64_t DeviceReads();
// Reads the input that is pending, then tells how many reads there have
// been so far.
uint64_t DeviceReadPending();
// Presents the screen memory, then blocks until a key or a paste is waiting.
// Throws ConsoleGone when the terminal goes away or a signal ends the program.
void DeviceWaitKey();
// Presents the screen, then waits up to the given time; true when a key read
// during the wait ended it early. Nothing is taken: the keys wait as before.
bool DevicePause(int milliseconds);
// Presents the screen memory now.
void DeviceShow();
// The console scrolled a window of the screen memory (same arguments as
// ScrollWindow, after the memory was changed): a hint for the output.
void DeviceScrolled(uint8_t service, uint8_t count, uint8_t attr, uint8_t top, uint8_t left,
                    uint8_t bottom, uint8_t right);
void DeviceBell();
uint64_t DeviceFreeMemory();
[[noreturn]] void DeviceEnd(int status);
[[noreturn]] void DeviceFail(const std::string& report);

// Free memory as the system reports it: MemAvailable, bounded by the
// process's own limits where they are lower.
uint64_t SystemFreeMemory();
