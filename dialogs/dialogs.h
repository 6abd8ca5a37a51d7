// The screen frame and message windows, key input, the line editor and the
// help window.
#pragma once

#include <cstdint>
#include <string>

// Window kinds.
constexpr int16_t FrameWindow = 0;
constexpr int16_t InfoBox = 1;
constexpr int16_t ErrorBox = 2;
constexpr int16_t SearchPrompt = 3;

// A key as a command: the character code for Enter, Esc, Backspace, Space,
// Ctrl+Y and Tab; the scan code for an extended key; 1082 for Shift+Ins.
using CommandCode = int16_t;
// From ReadEditKey: a paste is waiting (TakePaste gives its text). No key
// has this code.
constexpr CommandCode PasteCommand = 2000;

void ShowWindow(const std::string& text, int16_t kind);
// The free-memory text of the frame's title row.
std::string FreeMemoryText(uint64_t bytes);

void WaitCommand(CommandCode& code);
void ReadEditKey(CommandCode& code, int16_t& character);

void EditLine(int16_t row, int16_t column, int16_t width, std::string& text, CommandCode& code);

void ShowHelp(int16_t mode);
