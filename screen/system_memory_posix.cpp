// The memory the system can still give the program: what the kernel counts
// as available, or less when the process's own limits leave less room.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "screen/device.h"

namespace {

// The value of a "Name:   1234 kB" line of a /proc status file, in bytes.
// Read with the C library: iostreams would bring the whole locale machinery
// into the program, most of its size and resident memory.
std::optional<uint64_t> ProcBytes(const char* path, const std::string& name) {
  const int descriptor = open(path, O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  std::string text;
  char chunk[4096];
  ssize_t got = 0;
  while ((got = read(descriptor, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<size_t>(got));
  close(descriptor);
  const std::string key = name + ":";
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (text.compare(start, key.size(), key) == 0) {
      const char* value = text.c_str() + start + key.size();
      char* after = nullptr;
      errno = 0;
      const unsigned long long kilobytes = std::strtoull(value, &after, 10);
      if (after == value || errno != 0) return std::nullopt;
      return static_cast<uint64_t>(kilobytes) * 1024;
    }
    start = end + 1;
  }
  return std::nullopt;
}

uint64_t SystemAvailable() {
  if (const auto available = ProcBytes("/proc/meminfo", "MemAvailable")) return *available;
  // Kernels before 3.14 have no MemAvailable: the free pages are the
  // nearest figure.
  const long pages = sysconf(_SC_AVPHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  return pages > 0 && pageSize > 0 ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize) : 0;
}

// What a resource limit still leaves, given the process's current use of
// it; nothing when the limit is not set.
std::optional<uint64_t> RoomUnder(int resource, const char* usedName) {
  struct rlimit limit {};
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  const uint64_t used = ProcBytes("/proc/self/status", usedName).value_or(0);
  const uint64_t cap = limit.rlim_cur;
  return cap > used ? cap - used : 0;
}

}  // namespace

uint64_t SystemFreeMemory() {
  uint64_t bytes = SystemAvailable();
  // The address space counts every mapping; the data limit counts the
  // private writable ones, which the kernel reports as VmData.
  if (const auto room = RoomUnder(RLIMIT_AS, "VmSize")) bytes = std::min(bytes, *room);
  if (const auto room = RoomUnder(RLIMIT_DATA, "VmData")) bytes = std::min(bytes, *room);
  return bytes;
}
