// The few calls on the test process that each system makes its own way.
#pragma once

// Sets a variable of the process's environment (UTF-8), as the program's
// own calls read it; nullptr removes it.
void SetVariable(const char* name, const char* value);
// Closes a descriptor the program opened.
void CloseDescriptor(int descriptor);
