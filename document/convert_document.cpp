// Converting a document as editors save it (UTF-8 or CP866, with line ends
// CR LF, LF or CR) into the form the viewer reads: CP866, CR LF.
#include <algorithm>
#include <cstdio>

#include "document/document.h"
#include "screen/utf8.h"

namespace {

const std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr char32_t NoBreakSpace = 0x00A0;

std::string CodePoint(char32_t character) {
  // Large enough for any 32-bit value: "U+", at most eight hexadecimal digits and the final NUL
  // take 11 bytes.
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(character));
  return text;
}

std::string WhatBecameOf(char32_t character, const std::string& written) {
  if (character == NoBreakSpace) return CodePoint(character) + " (no-break space) as a blank";
  if (written.empty()) return CodePoint(character) + " left out";
  return CodePoint(character) + " as \"" + written + "\"";
}

std::string HexByte(unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "%02Xh", byte);
  return text;
}

// The characters replaced in the line being converted, each told once.
class Notes {
 public:
  // The list stays the caller's and must outlive this object; with a null one nothing is recorded.
  explicit Notes(std::vector<LineReplacements>* list) : list_(list) {}
  void Add(const std::string& note) {
    if (list_ == nullptr) return;
    std::vector<std::string>& replaced = line_.replaced;
    if (std::find(replaced.begin(), replaced.end(), note) == replaced.end()) replaced.push_back(note);
  }
  void EndLine() {
    // A line without replacements adds no entry but is still counted, so lineNo stays the line's
    // number in the source.
    if (list_ != nullptr && !line_.replaced.empty()) list_->push_back(line_);
    line_ = LineReplacements{line_.lineNo + 1, {}};
  }

 private:
  std::vector<LineReplacements>* list_;
  LineReplacements line_{1, {}};
};

// One character of UTF-8 text, from bytes[at] on, in CP866; how many bytes it took.
std::size_t ConvertCharacter(std::string_view bytes, std::size_t at, std::string& out, Notes& notes) {
  char32_t character = 0;
  std::size_t length = 1;
  if (!DecodeUtf8(bytes, at, character, length)) {
    out += '?';
    notes.Add("the byte " + HexByte(static_cast<unsigned char>(bytes[at])) + ", no UTF-8, as \"?\"");
    return length;
  }
  // Kept apart from out, so that the note can quote what this one character became.
  std::string written;
  if (!AppendCp866(character, written)) notes.Add(WhatBecameOf(character, written));
  out += written;
  return length;
}

}  // namespace

std::string ConvertToDocument(std::string_view bytes, bool fromUtf8, std::vector<LineReplacements>* replacements) {
  std::string out;
  // Room for one added CR per 32 bytes, as when LF alone becomes CR LF: 3200 bytes reserve 3316.
  // Shorter lines only make the string grow.
  out.reserve(bytes.size() + bytes.size() / 32 + 16);
  Notes notes(replacements);
  std::size_t at = fromUtf8 && bytes.substr(0, ByteOrderMark.size()) == ByteOrderMark ? ByteOrderMark.size() : 0;
  while (at < bytes.size()) {
    const char byte = bytes[at];
    if (byte == '\r' || byte == '\n') {
      // CR LF is taken as one line end, so "a\r\n\nb" steps by 2, then by 1, and gives two line
      // ends, not three.
      at += byte == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n' ? 2 : 1;
      out += "\r\n";
      notes.EndLine();
    } else if (!fromUtf8 || static_cast<unsigned char>(byte) < 0x80) {
      out += byte;
      ++at;
    } else {
      // Bytes of a multi-byte UTF-8 character are all 80h or above, so the tests for CR and LF
      // never split one.
      at += ConvertCharacter(bytes, at, out, notes);
    }
  }
  // The last line may have no line end; its notes would otherwise be lost.
  notes.EndLine();
  return out;
}

std::string Cp866OfText(std::string_view text) {
  if (!FormOfText(text).utf8) return std::string(text);
  // Line ends pass through ConvertCharacter like other ASCII here and stay as they are, unlike in
  // ConvertToDocument.
  std::string out;
  Notes none(nullptr);
  std::size_t at = text.substr(0, ByteOrderMark.size()) == ByteOrderMark ? ByteOrderMark.size() : 0;
  while (at < text.size()) at += ConvertCharacter(text, at, out, none);
  return out;
}
