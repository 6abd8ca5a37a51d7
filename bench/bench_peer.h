// How each measured program is started and driven: the viewer, less, and
// the floor program, which only starts and ends.
#pragma once

#include <string>
#include <vector>

#include "tests/e2e/program_sandbox.h"
#include "tests/e2e/pty_terminal.h"

// Where the document is for less, beside the viewer's.
extern const char LessDocument[];

struct Peer {
  std::string name;  // names the kept profiles
  PtyOptions options;
  // A text the first full screen shows once the document has loaded;
  // empty where there is none to wait for.
  std::string loaded;
  std::vector<std::string> quit;  // from the first screen
  // The C library call in which it waits for a key: a callgrind dump before
  // each one parts its instructions key by key.
  std::string wait;
  // From the first screen, the keys that open the search prompt, type into
  // it and end it.
  std::string searchKey;
  std::string searchEnd;
  // From the first screen to the first line of the measured section; one
  // line down from there; and out of the program from there.
  std::vector<std::string> openSection;
  std::string down;
  std::vector<std::string> quitFromSection;
  // The viewer: the same section opened as a reader finds it, after
  // scrolling down the contents past it line by line and back up to it.
  std::vector<std::string> openSectionAfterScrolling;
};

// The viewer opens the second contents entry, the long first sub-section.
Peer Quorval(const ProgramSandbox& sandbox);
// less goes to the same section's first line of the file (from 1).
Peer Less(const ProgramSandbox& sandbox, int sectionFirstLine);
// The floor program on the sandbox's document.
Peer Floor(const ProgramSandbox& sandbox);
