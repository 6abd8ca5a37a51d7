// A private directory for one end-to-end run: a copy of the program (so that
// its own directory, where it looks for its files, is ours), the documents
// and files a test lays out, and a runtime directory for the memo.
#pragma once

#include <string>

#include "tests/e2e/pty_terminal.h"

class ProgramSandbox {
 public:
  ProgramSandbox();   // a new directory holding the program as "quorval"
  // A new directory holding the given program under the given name (the
  // Windows build's quorval.exe).
  ProgramSandbox(const std::string& program, const std::string& name);
  ~ProgramSandbox();  // removes it with everything in it
  ProgramSandbox(const ProgramSandbox&) = delete;
  ProgramSandbox& operator=(const ProgramSandbox&) = delete;

  const std::string& Directory() const { return directory_; }
  std::string Path(const std::string& name) const { return directory_ + "/" + name; }
  std::string Program() const { return Path(programName_); }

  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  // Copies a fixture (a path under tests/fixtures) in as the document.
  void UseDocument(const std::string& fixture) const;

  // Runs the program from its directory, with a runtime directory of its own
  // that lasts as long as the sandbox, so that runs share the memo.
  PtyOptions Options() const;

 private:
  std::string directory_;
  std::string programName_;
};

// The path of a fixture file, from its path under tests/fixtures.
std::string FixturePath(const std::string& fixture);
