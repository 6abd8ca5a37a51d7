// Whether a job-control shell could resume the program after Ctrl+Z: the
// decision, made in real processes laid out as a terminal window, tmux or a
// shell lays them out.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "screen/terminal/tty.h"

namespace {

// Runs the decision in a child set up by `arrange` (and, with `deeper`, in a
// grandchild of the same group): its answer as the exit status.
bool OrphanedIn(void (*arrange)(), bool deeper) {
  const pid_t child = fork();
  if (child == 0) {
    arrange();
    if (!deeper) _exit(ProcessGroupOrphaned() ? 1 : 0);
    const pid_t grandchild = fork();
    if (grandchild == 0) _exit(ProcessGroupOrphaned() ? 1 : 0);
    int status = 0;
    waitpid(grandchild, &status, 0);
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 2);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 2);
  return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

// A session of its own, whose leader's parent is outside it: a terminal
// window's command (xterm -e), a tmux window's, ssh's.
void OwnSession() { setsid(); }
// A group of its own in the session: a job of a job-control shell.
void OwnGroup() { setpgid(0, 0); }

TEST(ProcessGroup, OrphanedWhereNoParentInTheSessionCanResumeIt) {
  EXPECT_TRUE(OrphanedIn(OwnSession, false)) << "the terminal's own command";
  EXPECT_TRUE(OrphanedIn(OwnSession, true)) << "a shell script as the terminal's command";
  EXPECT_FALSE(OrphanedIn(OwnGroup, false)) << "a job of a shell";
  EXPECT_FALSE(OrphanedIn(OwnGroup, true)) << "a job's script that started the program";
}

}  // namespace
