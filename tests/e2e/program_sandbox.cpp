/*
 * Builds a temporary directory on disk, works inside it and deletes it with the object. The
 * constructor puts the program in place; Write, Read and Exists then resolve names against that
 * directory, and Options passes the same paths to PtyTerminal. Failed setup, reads and writes
 * throw, while cleanup and Exists ignore errors.
 */
#include "tests/e2e/program_sandbox.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

std::string ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace

std::string FixturePath(const std::string& fixture) { return std::string(FIXTURE_DIR) + "/" + fixture; }

ProgramSandbox::ProgramSandbox() : ProgramSandbox(QUORVAL_BINARY, "quorval") {}

ProgramSandbox::ProgramSandbox(const std::string& program, const std::string& name) : programName_(name) {
  std::string pattern = (fs::temp_directory_path() / "quorval-e2e-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so pattern holds the real name only after this call.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  directory_ = pattern;
  // Others may need to reach the directory (tests that run as another user).
  fs::permissions(directory_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  fs::copy_file(program, Program());
  fs::create_directory(Path("run"));
  // The XDG rules want a runtime directory open to its owner alone (0700).
  fs::permissions(Path("run"), fs::perms::owner_all);
}

ProgramSandbox::~ProgramSandbox() {
  std::error_code ignored;
  // Without owner write permission, which a test may have removed, the entries could not be
  // deleted.
  fs::permissions(directory_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(directory_, ignored);
}

void ProgramSandbox::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream file(Path(name), std::ios::binary | std::ios::trunc);
  file << bytes;
  // Flushing here turns a late failure, such as a full disk, into an exception.
  if (!file.flush()) throw std::runtime_error("cannot write " + Path(name));
}

std::string ProgramSandbox::Read(const std::string& name) const { return ReadWhole(Path(name)); }

bool ProgramSandbox::Exists(const std::string& name) const {
  std::error_code ignored;
  // The link itself is checked, so a dangling one still exists.
  return fs::exists(fs::symlink_status(Path(name), ignored));
}

void ProgramSandbox::UseDocument(const std::string& fixture) const {
  Write("k73qv.txt", ReadWhole(FixturePath(fixture)));
}

PtyOptions ProgramSandbox::Options() const {
  PtyOptions options;
  options.argv = {Program()};
  options.directory = directory_;
  options.environment = {{"XDG_RUNTIME_DIR", Path("run")}};
  return options;
}
