/*
 * Prints the benchmark's results to standard output as Markdown tables, one for the measures and
 * one for the documents they were taken on. Figures are shortened and the ratio worked out as each
 * row is printed, so the rows hold plain numbers.
 */
#include "bench/bench_table.h"

#include <cmath>
#include <cstdio>

namespace {

// The unit is chosen before rounding: 9999 prints in full, 12345 as "12.3 k", 2500000 as "2.50 M",
// but 999960 as "1000.0 k".
std::string Figure(double value) {
  char text[32];
  if (value >= 1e6)
    std::snprintf(text, sizeof text, "%.2f M", value / 1e6);
  else if (value >= 1e4)
    std::snprintf(text, sizeof text, "%.1f k", value / 1e3);
  else if (value == std::floor(value))
    std::snprintf(text, sizeof text, "%.0f", value);
  else
    std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string Ratio(double ours, double less) {
  // A zero divisor gets a word instead of a division: "-" when both figures are zero.
  if (less == 0) return ours == 0 ? "-" : "inf";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", ours / less);
  return text;
}

}  // namespace

void PrintTable(const std::vector<BenchRow>& rows) {
  std::printf("| measure | quorval | less | ratio | target | met |\n");
  std::printf("|---|---:|---:|---:|---|---|\n");
  // An empty target leaves the last column blank, whatever `met` holds.
  for (const BenchRow& row : rows)
    std::printf("| %s | %s | %s | %s | %s | %s |\n", row.measure.c_str(), Figure(row.ours).c_str(),
                Figure(row.less).c_str(), Ratio(row.ours, row.less).c_str(), row.target.c_str(),
                row.target.empty() ? "" : row.met ? "yes" : "NO");
}

void PrintDocumentTable(const std::vector<DocumentRow>& rows) {
  std::printf("| document | bytes | stored lines | of them beginning with a digit | contents entries |\n");
  std::printf("|---|---:|---:|---:|---:|\n");
  for (const DocumentRow& row : rows)
    std::printf("| %s | %zu | %d | %d | %d |\n", row.name.c_str(), row.bytes, row.storedLines, row.digitFirstLines,
                row.entries);
}
