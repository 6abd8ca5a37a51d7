// What the application asks of the device itself, on the terminal.
#include "screen/device.h"
#include "screen/terminal/terminal.h"

void StartDevice() { StartTerminal(); }

void ChooseDeviceCharset() { ChooseFromEnvironment(); }

std::string DeviceGlyphBytes(uint8_t byte) { return GlyphBytes(byte); }
