// The communication area, kept in a small file that lasts until the machine
// restarts: quorval/memo in the user's runtime directory, or quorval-<uid>/memo
// in the temporary directory where there is none.
//
// The directory is used only when it is a real directory of our own that
// nobody else can enter, so that no other user can plant or read a memo; the
// memo is never reached through a symlink and is replaced in one rename, so
// that a crash never leaves half of one. Any failure reads as an area without
// the marker, and a memo that cannot be written is dropped: the area is only
// a convenience and must not change how the program runs or ends.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "screen/screen.h"

namespace {

constexpr char MemoName[] = "memo";

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

std::string MemoDirectoryPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (IsAbsolute(runtime)) return std::string(runtime) + "/quorval";
  const char* temporary = std::getenv("TMPDIR");
  const std::string base = IsAbsolute(temporary) ? temporary : "/tmp";
  return base + "/quorval-" + std::to_string(geteuid());
}

// Opens the memo directory, creating it when it is missing; -1 when it is
// not a directory of ours closed to everybody else.
int OpenMemoDirectory() {
  const std::string path = MemoDirectoryPath();
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return -1;
  const int directory = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (directory < 0) return -1;
  struct stat status {};
  if (fstat(directory, &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != geteuid() ||
      (status.st_mode & 077) != 0) {
    close(directory);
    return -1;
  }
  return directory;
}

bool ReadMemo(int directory, uint8_t bytes[CommAreaBytes]) {
  // Non-blocking, so that a FIFO planted in the memo's place cannot hold us.
  const int file = openat(directory, MemoName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) return false;
  struct stat status {};
  std::size_t count = 0;
  const bool complete = fstat(file, &status) == 0 && S_ISREG(status.st_mode) && status.st_size == CommAreaBytes &&
                        ReadAll(file, bytes, CommAreaBytes, count) && count == CommAreaBytes;
  close(file);
  return complete;
}

void WriteMemo(int directory, const uint8_t bytes[CommAreaBytes]) {
  const std::string temporary = std::string(MemoName) + "." + std::to_string(getpid());
  unlinkat(directory, temporary.c_str(), 0);  // left by a crashed run with our pid
  const int file =
      openat(directory, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (file < 0) return;
  const bool written = WriteAll(file, bytes, CommAreaBytes) && fsync(file) == 0;
  const bool closed = close(file) == 0;
  if (!written || !closed || renameat(directory, temporary.c_str(), directory, MemoName) != 0)
    unlinkat(directory, temporary.c_str(), 0);
}

}  // namespace

void ReadCommArea(uint8_t bytes[CommAreaBytes]) {
  uint8_t memo[CommAreaBytes] = {};
  const int directory = OpenMemoDirectory();
  if (directory >= 0) {
    if (!ReadMemo(directory, memo)) std::memset(memo, 0, sizeof memo);
    close(directory);
  }
  std::memcpy(bytes, memo, sizeof memo);
}

void WriteCommArea(const uint8_t bytes[CommAreaBytes]) {
  const int directory = OpenMemoDirectory();
  if (directory < 0) return;
  WriteMemo(directory, bytes);
  close(directory);
}
