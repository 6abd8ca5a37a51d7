/*
 * Builds document text in memory, line by line, keeping count of lines and of the size it will
 * have in CP866. Paragraphs are split into units that must not be broken, then filled up to the
 * wrap column.
 */
#include "bench/document_writer.h"

#include <vector>

namespace {

bool MayStartNumber(char first) {
  return (first >= '0' && first <= '9') || first == '-' || first == '+' || first == '.' || first == '&';
}

// The words of the text, each one that may start a number joined to the
// word before it, so that no line break falls in front of it.
std::vector<std::string> Units(const std::string& text) {
  std::vector<std::string> units;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    // "up to 5 days" gives "up", "to 5" and "days". Only the text's first word can begin a unit
    // with such a character.
    if (!units.empty() && MayStartNumber(word[0]))
      units.back() += ' ' + word;
    else
      units.push_back(word);
  }
  return units;
}

}  // namespace

unsigned Sequence::Next(unsigned bound) {
  state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
  // The upper bits are used because the low bits of such a generator repeat after short periods.
  // `bound` must not be zero.
  return static_cast<unsigned>((state_ >> 33) % bound);
}

size_t Width(const std::string& text) {
  size_t width = 0;
  for (const char byte : text)
    if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++width;
  return width;
}

void DocumentWriter::Line(const std::string& text) {
  text_ += text + "\r\n";
  bytes_ += Width(text) + 2;
  ++lines_;
}

void DocumentWriter::Paragraph(const std::string& text, const std::string& firstIndent,
                               const std::string& indent) {
  std::string line = firstIndent;
  bool empty = true;
  for (const std::string& unit : Units(text)) {
    // The 1 is the joining blank. A unit too wide for the column still goes on a line whole, as an
    // empty line accepts anything.
    if (!empty && Width(line) + 1 + Width(unit) > WrapColumn) {
      Line(line);
      line = indent;
      empty = true;
    }
    if (!empty) line += ' ';
    line += unit;
    empty = false;
  }
  Line(line);
}
