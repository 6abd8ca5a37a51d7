// The benchmark's result: one row per measure, ours beside less's, the
// ratio and the target, printed as a Markdown table.
#pragma once

#include <string>
#include <vector>

struct BenchRow {
  std::string measure;
  double ours;
  double less;
  std::string target;  // in words, as printed
  bool met;
};

void PrintTable(const std::vector<BenchRow>& rows);
