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

// A key already waiting, without waiting, and the Shift keys held with it.
bool DeviceTakeKey(PcKey& key, uint8_t& shiftState);
// A paste already waiting, in CP866, without waiting.
bool DeviceTakePaste(std::string& text);
// Presents the screen memory, then blocks until a key or a paste is waiting.
// Throws ConsoleGone when the terminal goes away or a signal ends the program.
void DeviceWaitKey();
// Presents the screen, then waits up to the given time; true when a key
// ended the wait (the key is consumed).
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
