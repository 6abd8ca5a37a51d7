// Instruction counts through valgrind's callgrind tool, which counts every
// instruction the program runs, the dynamic loader's included, the same way
// on every machine (perf's counters are often not there in a VM).
#pragma once

#include <string>
#include <vector>

#include "bench/bench_peer.h"

// Runs under callgrind in one sandbox directory.
class CountedRuns {
 public:
  // With a directory (made when missing), every run's profile is kept
  // there, named after the peer and `label`; without, none is.
  explicit CountedRuns(std::string profiles);

  // From the start to the first full screen (checked to be the loaded one)
  // and straight out again: the instructions of the whole run.
  double StartUp(const Peer& peer, const std::string& directory, const std::string& label) const;
  // Starts as above, sends `before` uncounted, then each group of keys, and
  // quits from there: the instructions of each group, from the wait that
  // its first key ends to the next wait after its last. Callgrind dumps its
  // counts as the program enters its wait, so each group is counted exactly,
  // however the rest of the run goes (the viewer's title row shows the free
  // memory, which differs from run to run).
  std::vector<double> KeyCosts(const Peer& peer, const std::string& directory,
                               const std::vector<std::string>& before,
                               const std::vector<std::vector<std::string>>& groups,
                               const std::vector<std::string>& quit, const std::string& label) const;
  // The floor program, which ends by itself: its instructions, and the
  // number of contents entries its title row shows.
  double Floor(const Peer& floor, const std::string& directory, const std::string& label, int& entries) const;

 private:
  void Keep(const std::string& from, const std::string& name) const;
  std::string profiles_;
};

// UTF-8 text as the keys of its characters, for typing one at a time.
std::vector<std::string> Characters(const std::string& utf8);
