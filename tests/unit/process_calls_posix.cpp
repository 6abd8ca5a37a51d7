/*
 * Maps the test helpers onto the POSIX environment calls and close.
 */
#include <stdlib.h>
#include <unistd.h>

#include "process_calls.h"

void SetVariable(const char* name, const char* value) {
  if (value == nullptr)
    unsetenv(name);
  else
    setenv(name, value, 1);
}

void CloseDescriptor(int descriptor) { close(descriptor); }
