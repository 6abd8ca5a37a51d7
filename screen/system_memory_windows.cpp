// The memory the system can still give the program, on Windows: the
// physical memory available, or less when the job the process runs in limits
// its memory.
#include <windows.h>

#include <psapi.h>

#include <algorithm>

#include "screen/device.h"

namespace {

// What a job's limit on each process's committed memory still leaves; the
// available bytes when there is no such limit.
uint64_t RoomInJob(uint64_t available) {
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  if (!QueryInformationJobObject(nullptr, JobObjectExtendedLimitInformation, &limits,
                                 sizeof limits, nullptr) ||
      (limits.BasicLimitInformation.LimitFlags & JOB_OBJECT_LIMIT_PROCESS_MEMORY) == 0)
    return available;
  PROCESS_MEMORY_COUNTERS used{};
  used.cb = sizeof used;
  const uint64_t committed =
      K32GetProcessMemoryInfo(GetCurrentProcess(), &used, sizeof used) ? used.PagefileUsage : 0;
  const uint64_t cap = limits.ProcessMemoryLimit;
  return std::min<uint64_t>(available, cap > committed ? cap - committed : 0);
}

}  // namespace

uint64_t SystemFreeMemory() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return 0;
  return RoomInJob(std::min(status.ullAvailPhys, status.ullAvailVirtual));
}
