// The benchmark's result: one row per measure, ours beside less's, the
// ratio and the target, printed as a Markdown table; and before it the
// documents measured on.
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

// The documents measured on.
struct DocumentRow {
  std::string name;
  size_t bytes;
  int storedLines;
  int digitFirstLines;  // stored lines whose text begins with a digit
  int entries;          // by the floor program's heading test
};

void PrintDocumentTable(const std::vector<DocumentRow>& rows);
