// The input trace: its lines and the names it gives keys (the files it
// refuses to write to are each system's own: trace_*_test.cpp).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "process_calls.h"
#include "scratch_directory.h"
#include "screen/pc_keyboard.h"
#include "screen/trace.h"

namespace {

// The modifier in a name comes from the key code or from the shift state, and appears once when
// both give it, as for Shift+F1. Letters above 0x7F are given as CP866 bytes and expected in
// UTF-8. An extended key without a name shows its number, as 200 does.
TEST(Trace, KeysAreNamedAsAUserKnowsThem) {
  struct Case {
    PcKey key;
    uint8_t shiftState;
    const char* name;
  };
  const Case cases[] = {
      {ExtKey(KeyF1), 0, "F1"},
      {ExtKey(KeyF10), 0, "F10"},
      {ExtKey(KeyShiftF1), LeftShiftHeld, "Shift+F1"},
      {ExtKey(KeyCtrlF5), 0, "Ctrl+F5"},
      {ExtKey(KeyAltF10), 0, "Alt+F10"},
      {ExtKey(KeyF12), 0, "F12"},
      {ExtKey(KeyUp), 0, "Up"},
      {ExtKey(KeyDown), LeftShiftHeld, "Shift+Down"},
      {ExtKey(KeyCtrlHome), 0, "Ctrl+Home"},
      {ExtKey(KeyCtrlEnd), 0, "Ctrl+End"},
      {ExtKey(KeyAltUp), 0, "Alt+Up"},
      {ExtKey(KeyIns), RightShiftHeld, "Shift+Ins"},
      {ExtKey(KeyShiftTab), LeftShiftHeld, "Shift+Tab"},
      {ExtKey(KeyAltTab), 0, "Alt+Tab"},
      {ExtKey(KeyAltKeypadEnter), 0, "Alt+keypad Enter"},
      {ExtKey(KeyAltX), 0, "Alt+X"},
      {ExtKey(KeyAltRightBracket), 0, "Alt+]"},
      {ExtKey(KeyAlt1), 0, "Alt+1"},
      {ExtKey(KeyAltBackspace), 0, "Alt+Backspace"},
      {ExtKey(KeyCtrlAt), 0, "Ctrl+@"},
      {ExtKey(200), 0, "scan code 200"},
      {CharKey(KeyEnter), 0, "Enter"},
      {CharKey(KeyEsc), 0, "Esc"},
      {CharKey(KeyBackspace), 0, "Backspace"},
      {CharKey(KeyTab), 0, "Tab"},
      {CharKey(KeySpace), 0, "Space"},
      {CharKey(KeyCtrlY), 0, "Ctrl+Y"},
      {CharKey(KeyCtrlEnter), 0, "Ctrl+Enter"},
      {CharKey('w'), 0, "w"},
      {CharKey('W'), LeftShiftHeld, "Shift+W"},
      {CharKey(0xE6), 0, "ц"},
      {CharKey(0xF0), 0, "Ё"},
      {CharKey(0xFF), 0, "no-break space"},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyName(c.key, c.shiftState), c.name) << c.name;
}

std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(Trace, EachLineIsTheMillisecondsAndWhatCame) {
  ScratchDirectory scratch;
  const std::string path = scratch.Prefix() + "trace";
  // The line already in the file shows that the trace appends and doesn't overwrite.
  scratch.Write("trace", "an earlier run\n");
  SetVariable("QUORVAL_TRACE", path.c_str());
  StartTrace();
  // The variable is needed only while StartTrace runs; it is cleared here so that it doesn't reach
  // later tests.
  SetVariable("QUORVAL_TRACE", nullptr);
  ASSERT_TRUE(Tracing());
  // The bytes are expected as two lower-case hex digits each, with blanks between: 0x4F becomes
  // 4f.
  const uint8_t read[] = {0x1B, 0x4F, 0x50};
  TraceBytes("read", read, sizeof read);
  TraceKey(ExtKey(KeyF1), 0);
  TraceLine("paste 12 bytes");
  CloseDescriptor(TraceFile);
  // TraceFile is global, so it must not go on naming the closed descriptor, whose number the
  // system can give to another file.
  TraceFile = -1;
  // The milliseconds differ from run to run, so any digits will do. regex_match has to cover the
  // whole text, so a missing, extra or misplaced line fails.
  EXPECT_TRUE(std::regex_match(FileText(path), std::regex("an earlier run\n"
                                                          "\\d+ read 1b 4f 50\n"
                                                          "\\d+ key F1\n"
                                                          "\\d+ paste 12 bytes\n")))
      << FileText(path);
}

}  // namespace
