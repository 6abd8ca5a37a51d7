// Placeholder until the terminal device lands.
#include "screen/device.h"
