// What the application asks of the device itself, on the terminal.
#include "screen/device.h"
#include "screen/terminal/environment.h"
#include "screen/terminal/terminal.h"

void StartDevice() { StartTerminal(TheTerminal); }

void ChooseDeviceCharset() { ChooseFromEnvironment(TheTerminal.encoding); }

std::string DeviceGlyphBytes(uint8_t byte) { return GlyphBytes(TheTerminal.encoding, byte); }
