// The program's entry on POSIX systems, whose arguments are bytes, as a
// UTF-8 system names its files.
#include <string>
#include <vector>

#include "app/app.h"

int main(int argc, char** argv) { return RunCommandLine(std::vector<std::string>(argv + 1, argv + argc)); }
