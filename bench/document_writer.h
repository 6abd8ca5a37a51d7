// What the bench's documents are written with: UTF-8 text whose every
// character is one byte in CP866, lines ended by CR LF, and paragraphs
// wrapped at the width a policy file would use.
#pragma once

#include <cstdint>
#include <string>

// A fixed sequence, so that every run measures the same documents.
class Sequence {
 public:
  explicit Sequence(uint64_t seed) : state_(seed) {}
  unsigned Next(unsigned bound);

 private:
  uint64_t state_;
};

// Characters of UTF-8 text (each is one byte in CP866).
size_t Width(const std::string& text);

class DocumentWriter {
 public:
  void Line(const std::string& text);
  // Wraps words at the column; a continuation is indented by `indent`, the
  // first line by `firstIndent`. A continuation never starts with a digit,
  // a sign, a point or "&": the viewer would read a number there, and only
  // the lines a document means to start with one should.
  void Paragraph(const std::string& text, const std::string& firstIndent, const std::string& indent);
  // The size in CP866, where every character is one byte.
  size_t Bytes() const { return bytes_; }
  int Lines() const { return lines_; }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
  size_t bytes_ = 0;
  int lines_ = 0;
};

constexpr size_t WrapColumn = 76;
