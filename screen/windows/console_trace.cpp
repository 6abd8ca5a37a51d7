// The input trace's words for the console's input records: what the console
// gave, before the device made keys of it, so that a user's report shows
// what a console sent for a key that did nothing.
#include <string>

#include "screen/windows/console.h"

namespace {

std::string Hex(unsigned value, int digits) {
  constexpr char Digits[] = "0123456789abcdef";
  std::string text(static_cast<size_t>(digits), '0');
  for (int at = digits - 1; at >= 0; --at, value >>= 4) text[static_cast<size_t>(at)] = Digits[value & 0x0F];
  return text;
}

std::string KeyTrace(const KEY_EVENT_RECORD& event) {
  std::string text = event.bKeyDown ? "key down" : "key up";
  text += " vk " + Hex(event.wVirtualKeyCode, 2);
  text += " scan " + Hex(event.wVirtualScanCode, 2);
  text += " char " + Hex(static_cast<uint16_t>(event.uChar.UnicodeChar), 4);
  text += " state " + Hex(event.dwControlKeyState, 4);
  if (event.wRepeatCount > 1) text += " repeat " + std::to_string(event.wRepeatCount);
  return text;
}

}  // namespace

std::string RecordTrace(const INPUT_RECORD& record) {
  switch (record.EventType) {
    case KEY_EVENT:
      return KeyTrace(record.Event.KeyEvent);
    case WINDOW_BUFFER_SIZE_EVENT:
      return "size " + std::to_string(record.Event.WindowBufferSizeEvent.dwSize.X) + " x " +
             std::to_string(record.Event.WindowBufferSizeEvent.dwSize.Y);
    case FOCUS_EVENT:
      return record.Event.FocusEvent.bSetFocus ? "focus in" : "focus out";
    case MENU_EVENT:
      return "menu";
    case MOUSE_EVENT:
      return "mouse";
    default:
      return "event " + std::to_string(record.EventType);
  }
}
