// The one loop that writes to the terminal, on a pipe in standard output's
// place that someone made non-blocking and that takes no more: it waits
// until the reader takes the rest, or gives up once its limit has passed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "screen/terminal/tty.h"

namespace {

class StuckTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(pipe_), 0);
    fcntl(pipe_[1], F_SETFL, fcntl(pipe_[1], F_GETFL) | O_NONBLOCK);
    const std::string block(4096, 'f');
    for (ssize_t written = 1; written > 0;) {
      written = write(pipe_[1], block.data(), block.size());
      if (written > 0) filled_ += static_cast<size_t>(written);
    }
    std::fflush(stdout);
    savedOutput_ = dup(STDOUT_FILENO);
    dup2(pipe_[1], STDOUT_FILENO);
  }

  // Standard output back, before anything is reported.
  void Restore() {
    if (savedOutput_ < 0) return;
    dup2(savedOutput_, STDOUT_FILENO);
    close(savedOutput_);
    savedOutput_ = -1;
  }

  void TearDown() override {
    Restore();
    close(pipe_[0]);
    close(pipe_[1]);
  }

  // Reads everything the pipe gets until count bytes have come.
  std::thread Reader(size_t count, std::string& got) {
    return std::thread([this, count, &got] {
      char bytes[4096];
      while (got.size() < count) {
        const ssize_t read = ::read(pipe_[0], bytes, sizeof bytes);
        if (read <= 0) return;
        got.append(bytes, static_cast<size_t>(read));
      }
    });
  }

  int pipe_[2] = {-1, -1};
  int savedOutput_ = -1;
  size_t filled_ = 0;
};

TEST_F(StuckTerminal, AWriteWaitsUntilTheTerminalHasTakenEverything) {
  // Without limit as the program draws; within its limit on the way out,
  // where the first refusal used to lose the restore bytes.
  const std::string screen(100000, 's'), restore = "\x1B[?1049l";
  std::string got;
  std::thread reader = Reader(filled_ + screen.size() + restore.size(), got);
  const bool drawn = tty::WriteToTerminal(screen, -1);
  const bool restored = tty::WriteToTerminal(restore, 5000);
  reader.join();
  Restore();
  EXPECT_TRUE(drawn);
  EXPECT_TRUE(restored);
  EXPECT_EQ(got.size(), filled_ + screen.size() + restore.size());
  EXPECT_EQ(got.substr(filled_), screen + restore);
}

TEST_F(StuckTerminal, TheWayOutGivesUpOnceItsLimitHasPassed) {
  const bool written = tty::WriteToTerminal("\x1B[?1049l", 20);
  Restore();
  EXPECT_FALSE(written);
}

}  // namespace
