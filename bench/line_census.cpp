/*
 * Counts the lines kept around the dropped block, and those whose first character after any spaces
 * is a digit.
 */
#include "bench/bench_documents.h"

LineCensus CountLines(const std::string& cp866) {
  LineCensus census;
  int fileLine = 0;
  for (size_t start = 0; start < cp866.size();) {
    size_t end = cp866.find("\r\n", start);
    if (end == std::string::npos) end = cp866.size();
    ++fileLine;
    if (fileLine <= TitleLines || fileLine > TitleLines + DroppedLines) {
      ++census.stored;
      const size_t first = cp866.find_first_not_of(' ', start);
      // On a blank line `first` is `end` or npos, never less.
      if (first < end && cp866[first] >= '0' && cp866[first] <= '9') ++census.digitFirst;
    }
    start = end + 2;
  }
  return census;
}
