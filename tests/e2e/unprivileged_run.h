// Running the program as a user without rights, for the faults that file
// modes make: they mean nothing to root, who runs the tests in CI. As root
// the program runs as nobody (through setpriv); as anyone else it runs as
// that user, for whom the modes hold already.
#pragma once

#include <pwd.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "tests/e2e/pty_terminal.h"

namespace unprivileged {

inline const char* const Setpriv = "/usr/bin/setpriv";

inline const passwd* Nobody() { return getpwnam("nobody"); }

// Empty when the program can be run without rights; else why it cannot.
inline std::string Unavailable() {
  if (geteuid() != 0) return "";
  if (Nobody() == nullptr) return "no user nobody to run as";
  if (access(Setpriv, X_OK) != 0) return "no setpriv to run as nobody";
  return "";
}

inline void RunWithoutRights(PtyOptions& options) {
  if (geteuid() != 0) return;
  const passwd* nobody = Nobody();
  options.argv.insert(options.argv.begin(),
                      {Setpriv, "--reuid=" + std::to_string(nobody->pw_uid),
                       "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups"});
}

// Makes a file or directory the runner's own.
inline void GiveToRunner(const std::string& path) {
  if (geteuid() != 0) return;
  const passwd* nobody = Nobody();
  if (chown(path.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) throw std::runtime_error("chown " + path);
}

}  // namespace unprivileged
