// The search-text memo: the last search string kept from one run to the
// next in the 16-byte communication area, as the marker "QK" and 14
// characters of text padded with blanks.
#include <algorithm>
#include <cstdint>

#include "config/config.h"
#include "screen/screen.h"

namespace {

constexpr char MemoMarker[] = "QK";
constexpr std::size_t MarkerLength = 2;

}  // namespace

std::string SearchText;

void ReadSearchMemo() {
  uint8_t memo[CommAreaBytes];
  ReadCommArea(memo);
  const std::string text(memo, memo + CommAreaBytes);
  // Another program may have used the area since: without the marker it
  // holds no search text of ours.
  if (text.compare(0, MarkerLength, MemoMarker) != 0) {
    SearchText.clear();
    return;
  }
  SearchText = TrimTrailingBlanks(text.substr(MarkerLength));
}

void WriteSearchMemo() {
  const std::string marked = MemoMarker + SearchText;
  uint8_t memo[CommAreaBytes];
  std::fill(memo, memo + CommAreaBytes, ' ');
  std::copy_n(marked.begin(), std::min<std::size_t>(marked.size(), CommAreaBytes), memo);
  WriteCommArea(memo);
}
