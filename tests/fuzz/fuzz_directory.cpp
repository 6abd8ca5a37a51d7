/*
 * Makes the scratch directory on the first FuzzDirectory call, points XDG_RUNTIME_DIR at it and
 * registers its removal. WriteFuzzFile fetches the path the same way, so it needs no set-up call
 * before it. A directory that cannot be made or a file that cannot be written aborts the run.
 */
#include "fuzz_directory.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

std::string MakeDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorval-fuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);
  const int blocker = open((pattern + "/quorval").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (blocker < 0) std::abort();
  close(blocker);
  return pattern + "/";
}

void RemoveDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(FuzzDirectory(), ignored);
}

}  // namespace

const std::string& FuzzDirectory() {
  static const std::string directory = MakeDirectory();
  // Registered after the name exists, so it runs before the name is gone.
  [[maybe_unused]] static const bool removedAtExit = std::atexit(RemoveDirectory) == 0;
  return directory;
}

void WriteFuzzFile(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = FuzzDirectory() + name;
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (file < 0) std::abort();
  size_t done = 0;
  // write may take fewer bytes than asked, so the rest is sent from done; size 0 just leaves the
  // emptied file.
  while (done < size) {
    const ssize_t put = write(file, data + done, size - done);
    if (put <= 0) std::abort();
    done += static_cast<size_t>(put);
  }
  close(file);
}
