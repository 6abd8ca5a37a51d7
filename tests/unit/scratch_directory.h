// A fresh directory under the system's temporary directory, removed with
// everything in it when the test ends.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorval-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // The directory ending in "/", as ProgramDir holds it.
  std::string Prefix() const { return path_ + "/"; }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Prefix() + name, std::ios::binary) << bytes;
  }
  void CopyIn(const std::string& source, const std::string& name) const {
    std::filesystem::copy_file(source, Prefix() + name);
  }

 private:
  std::string path_;
};
