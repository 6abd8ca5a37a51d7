/*
 * Runs a program under callgrind in a pseudo-terminal session, drives it with keys and reads the
 * instruction counts from the files callgrind leaves in the given directory. Whole runs are
 * counted from the out file written at exit; groups of keys from the numbered dumps written during
 * the run. Every step that does not go as expected throws, so a run that went wrong gives no
 * figure. Profiles are copied away by Keep, since a later run in the directory uses the same file
 * names.
 */
#include "bench/callgrind_count.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "bench/bench_session.h"

namespace {

// Longer than the session's own defaults of 10 and 30 seconds, because a program runs many times
// slower under callgrind.
constexpr int CountedTimeoutMs = 60000;

std::string OutFile(const std::string& directory) { return directory + "/callgrind.out"; }
// A dump's file: the out file with the dump's number (from 1).
std::string PartFile(const std::string& directory, int part) {
  return OutFile(directory) + "." + std::to_string(part);
}

// The options that run the program under callgrind, with its counts and
// valgrind's own messages in files of the directory (so that nothing but
// the program writes to the terminal).
PtyOptions UnderCallgrind(const PtyOptions& options, const std::string& directory,
                          const std::vector<std::string>& extra = {}) {
  PtyOptions wrapped = options;
  wrapped.argv = {VALGRIND_PROGRAM, "--tool=callgrind", "--callgrind-out-file=" + OutFile(directory),
                  "--log-file=" + directory + "/valgrind.log"};
  // Extra options must come before the program's own arguments: valgrind takes what follows the
  // program's name as that program's arguments.
  wrapped.argv.insert(wrapped.argv.end(), extra.begin(), extra.end());
  wrapped.argv.insert(wrapped.argv.end(), options.argv.begin(), options.argv.end());
  return wrapped;
}

void Require(bool condition, const std::string& what) {
  if (!condition) throw std::runtime_error(what);
}

double Summary(const std::string& file) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    // A position of 0 means the line starts with the label; substr(8) below then skips its eight
    // characters.
    if (line.rfind("summary:", 0) != 0) continue;
    std::istringstream value(line.substr(8));
    double count = 0;
    if (value >> count) return count;
  }
  throw std::runtime_error("no callgrind summary in " + file);
}

// Counts upwards from dump 1 and stops at the first number with no file, so the numbering must
// have no gaps and no dumps may be left from an earlier run.
int PartsWritten(const std::string& directory) {
  int parts = 0;
  while (std::filesystem::exists(PartFile(directory, parts + 1))) ++parts;
  return parts;
}

// Up to the first full screen, checked to be the loaded one.
void Start(BenchSession& session, const Peer& peer, const std::string& name) {
  Require(session.Settle(CountedTimeoutMs), name + ": no first screen under callgrind");
  Require(session.Terminal().ScreenText().find(peer.loaded) != std::string::npos,
          name + ": the document did not load");
}

// A key that writes nothing did not arrive, or did nothing to measure.
void Send(BenchSession& session, const std::string& key, const std::string& name) {
  Require(session.Key(key) > 0, name + ": a key made no output");
}

void Quit(BenchSession& session, const std::vector<std::string>& quit, const std::string& name) {
  // All keys but the last must make output and leave the program running; the last one ends it and
  // is judged by the exit status. `quit` must hold at least one key, since back() needs an
  // element.
  for (size_t index = 0; index + 1 < quit.size(); ++index) Send(session, quit[index], name);
  Require(session.Quit(quit.back(), CountedTimeoutMs) == 0, name + ": no clean exit under callgrind");
}

}  // namespace

CountedRuns::CountedRuns(std::string profiles) : profiles_(std::move(profiles)) {
  if (!profiles_.empty()) std::filesystem::create_directories(profiles_);
}

void CountedRuns::Keep(const std::string& from, const std::string& name) const {
  // Overwriting lets a repeated run with the same name replace its earlier profile.
  if (!profiles_.empty())
    std::filesystem::copy_file(from, profiles_ + "/" + name, std::filesystem::copy_options::overwrite_existing);
}

double CountedRuns::StartUp(const Peer& peer, const std::string& directory, const std::string& label) const {
  const std::string name = peer.name + "-" + label;
  {
    // The block ends the session before the out file is read; Quit has by then waited for the
    // exit, when callgrind writes its totals.
    BenchSession session(UnderCallgrind(peer.options, directory));
    Start(session, peer, name);
    Quit(session, peer.quit, name);
  }
  Keep(OutFile(directory), name + ".callgrind");
  return Summary(OutFile(directory));
}

std::vector<double> CountedRuns::KeyCosts(const Peer& peer, const std::string& directory,
                                          const std::vector<std::string>& before,
                                          const std::vector<std::vector<std::string>>& groups,
                                          const std::vector<std::string>& quit, const std::string& label) const {
  const std::string name = peer.name + "-" + label;
  std::vector<double> costs;
  int parts = 0;
  {
    // Callgrind writes a dump and starts its counts again from zero each time the function named
    // by `peer.wait` is entered, so a dump holds only the work since the one before.
    BenchSession session(UnderCallgrind(peer.options, directory, {"--dump-before=" + peer.wait}));
    Start(session, peer, name);
    for (const std::string& key : before) Send(session, key, name);
    for (const std::vector<std::string>& group : groups) {
      // Dumps already there belong to the start, to `before` or to earlier groups. With 3 files
      // present and two more after the keys, the group costs the sum of dumps 4 and 5.
      const int first = PartsWritten(directory) + 1;
      for (const std::string& key : group) Send(session, key, name);
      parts = PartsWritten(directory);
      double cost = 0;
      for (int part = first; part <= parts; ++part) cost += Summary(PartFile(directory, part));
      costs.push_back(cost);
    }
    Quit(session, quit, name);
  }
  // Counted again after the exit, to take in dumps made while quitting. Removing them all lets the
  // next run in this directory count from 1.
  parts = PartsWritten(directory);
  for (int part = 1; part <= parts; ++part) {
    Keep(PartFile(directory, part), name + ".callgrind." + std::to_string(part));
    std::filesystem::remove(PartFile(directory, part));
  }
  return costs;
}

double CountedRuns::Floor(const Peer& floor, const std::string& directory, const std::string& label,
                          int& entries) const {
  const std::string name = floor.name + "-" + label;
  {
    BenchSession session(UnderCallgrind(floor.options, directory));
    Require(session.Terminal().WaitForExit(CountedTimeoutMs) == 0, name + ": did not end cleanly");
    const std::string title = session.Terminal().Row(1);
    // For a title ending in "  412 entries", `end` is the blank after 412; the search backwards
    // from the character before it finds the blank in front of the number, and stoi stops at the
    // blank behind it.
    const size_t end = title.rfind(" entries");
    Require(end != std::string::npos, name + ": no entry count in its title row");
    entries = std::stoi(title.substr(title.rfind(' ', end - 1) + 1));
  }
  Keep(OutFile(directory), name + ".callgrind");
  return Summary(OutFile(directory));
}

std::vector<std::string> Characters(const std::string& utf8) {
  std::vector<std::string> characters;
  for (size_t start = 0; start < utf8.size();) {
    // Bytes of the form 10xxxxxx continue a character, so they stay with its lead byte: "aж" gives
    // a one-byte and a two-byte string.
    size_t end = start + 1;
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
    characters.push_back(utf8.substr(start, end - start));
    start = end;
  }
  return characters;
}
