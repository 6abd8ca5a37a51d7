// A fresh directory under the system's temporary directory, only the user's,
// removed with everything in it when the test ends.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

class ScratchDirectory {
 public:
  ScratchDirectory() {
    const std::filesystem::path temporary = std::filesystem::temp_directory_path();
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; path_.empty() && attempt < 100; ++attempt) {
      const std::filesystem::path candidate = temporary / ("quorval-" + std::to_string(random()));
      std::error_code error;
      // False also when the name is taken: then another one.
      if (!std::filesystem::create_directory(candidate, error)) continue;
      std::filesystem::permissions(candidate, std::filesystem::perms::owner_all, error);
      path_ = candidate.u8string();
    }
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(std::filesystem::u8path(path_), ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // The directory ending in "/", as ProgramDir holds it (in UTF-8).
  std::string Prefix() const { return path_ + "/"; }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(std::filesystem::u8path(Prefix() + name), std::ios::binary) << bytes;
  }
  void CopyIn(const std::string& source, const std::string& name) const {
    std::filesystem::copy_file(source, std::filesystem::u8path(Prefix() + name));
  }

 private:
  std::string path_;
};
