// The ways the program ends: the exit screen, and the failure report.
//
// The exit screen is left on the normal screen, not the alternate one, so
// that the shell's prompt follows it as it followed the PC program; the
// scrollback stays (no ESC [ 3 J).
#include <cstdio>
#include <cstdlib>

#include "screen/device.h"
#include "screen/terminal/terminal.h"

namespace {

bool BlankCell(const Encoding& encoding, int row, int column) {
  return BlankGlyph(encoding, ScreenMemory[CellOffset(row, column)]);
}

std::string Position(int row, int column) {
  return "\x1B[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

constexpr char Digits[] = "0123456789ABCDEF";

std::string Hex(uint8_t byte) {
  return std::string("\\x") + Digits[byte >> 4] + Digits[byte & 0x0F];
}

// The bytes that leave the screen memory's non-blank rows, with their
// colours, on the cleared normal screen and the cursor at the model's cursor.
std::string ExitScreenBytes(const Encoding& encoding) {
  std::string out = "\x1B[H\x1B[2J";
  int pen = PenDefault;
  for (int row = 1; row <= ScreenRows; ++row) {
    int first = 1, last = ScreenColumns;
    while (first <= ScreenColumns && BlankCell(encoding, row, first)) ++first;
    if (first > ScreenColumns) continue;
    while (BlankCell(encoding, row, last)) --last;
    out += Position(row, first);
    // The glyphs in runs of one attribute, a colour change before each.
    for (int column = first; column <= last;) {
      const uint8_t* cells = &ScreenMemory[CellOffset(row, column)];
      const uint8_t attr = cells[1];
      int run = 1;
      while (column + run <= last && cells[2 * run + 1] == attr) ++run;
      if (pen != attr) AppendSgrChange(out, pen, attr, encoding.colourForm);
      pen = attr;
      AppendGlyphs(encoding, out, cells, static_cast<size_t>(run));
      column += run;
    }
  }
  out += "\x1B[0m";
  if (Cursor.row >= 1 && Cursor.row <= ScreenRows && Cursor.column >= 1 &&
      Cursor.column <= ScreenColumns)
    out += Position(Cursor.row, Cursor.column);
  return out;
}

// A failure report made safe for the terminal: control bytes as \xNN.
std::string EscapedReport(const Encoding& encoding, const std::string& report) {
  const TerminalEncoding shown = encoding.encoding;
  const bool utf8 = shown == TerminalEncoding::Utf8;
  std::string out;
  for (size_t i = 0; i < report.size(); ++i) {
    const auto byte = static_cast<uint8_t>(report[i]);
    const uint8_t next = i + 1 < report.size() ? static_cast<uint8_t>(report[i + 1]) : uint8_t{0};
    if (byte < 0x20 || byte == 0x7F) {
      out += Hex(byte);
    } else if (utf8 && byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
      // A C1 control written in UTF-8.
      out += Hex(byte) + Hex(next);
      ++i;
    } else if (!utf8 && shown != TerminalEncoding::Cp866 && byte >= 0x80 &&
               (byte <= 0x9F || shown == TerminalEncoding::EightBit)) {
      // An 8-bit terminal of an unknown set gets no byte above 7Fh at all.
      out += Hex(byte);
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out;
}

}  // namespace

void DeviceEnd(int status) {
  LeaveTerminal(TheTerminal, ExitScreenBytes(TheTerminal.encoding));
  std::exit(status);
}

void DeviceFail(const std::string& report) {
  LeaveTerminal(TheTerminal, "");
  std::fprintf(stderr, "quorval: %s\n", EscapedReport(TheTerminal.encoding, report).c_str());
  std::exit(1);
}
