/*
 * Checks SystemFreeMemory against the figures Linux gives in /proc, first under the machine's own
 * limits and then under a lowered data limit.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <fstream>
#include <sstream>
#include <string>

#include "screen/device.h"

namespace {

// A "Name:   1234 kB" line of a /proc file, in bytes.
uint64_t ProcBytes(const char* path, const std::string& name) {
  // Returns 0 if the file or the label is missing, which the callers assert against. The label is
  // compared whole, with its colon.
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string label;
    uint64_t kilobytes = 0;
    if (fields >> label >> kilobytes && label == name + ":") return kilobytes * 1024;
  }
  return 0;
}

TEST(SystemMemoryTest, FreeMemoryIsPositiveAndNoMoreThanTheMachineHas) {
  const uint64_t total = ProcBytes("/proc/meminfo", "MemTotal");
  ASSERT_GT(total, 0u);
  const uint64_t bytes = SystemFreeMemory();
  EXPECT_GT(bytes, 0u);
  EXPECT_LE(bytes, total);
}

TEST(SystemMemoryTest, FreeMemoryIsBoundedByTheDataLimit) {
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_DATA, &saved), 0);
  constexpr uint64_t room = 64u << 20;
  const uint64_t used = ProcBytes("/proc/self/status", "VmData");
  ASSERT_GT(used, 0u);
  struct rlimit lowered = saved;
  // Leaves the process 64 MiB above the data it already uses.
  lowered.rlim_cur = used + room;
  if (saved.rlim_cur != RLIM_INFINITY && saved.rlim_cur < lowered.rlim_cur)
    GTEST_SKIP() << "the data limit is already lower";
  ASSERT_EQ(setrlimit(RLIMIT_DATA, &lowered), 0);
  const uint64_t bytes = SystemFreeMemory();
  // The limit is restored before the results are checked, so a failed check can't leave it lowered
  // for later tests.
  ASSERT_EQ(setrlimit(RLIMIT_DATA, &saved), 0);
  EXPECT_GT(bytes, 0u);
  EXPECT_LE(bytes, room);
  // The lower bound of 32 MiB leaves space for what is allocated after VmData was read.
  EXPECT_GT(bytes, room / 2);
}

}  // namespace
