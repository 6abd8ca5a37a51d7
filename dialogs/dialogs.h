// The screen frame and message windows, key input, the line editor and the
// help window.
#pragma once

#include <cstdint>
#include <string>

#include "screen/pc_keys.h"

// Window kinds.
constexpr int16_t FrameWindow = 0;
constexpr int16_t InfoBox = 1;
constexpr int16_t ErrorBox = 2;
constexpr int16_t SearchPrompt = 3;

// From ReadEditKey: a paste is waiting (TakePaste gives its text). No key
// has this code.
constexpr CommandCode PasteCommand = 2000;

// The two views of the browser; the key bar and the help follow them.
constexpr int16_t ContentsMode = 1;
constexpr int16_t SectionMode = 2;

// The title line and the credit line of the exit screen and the help window.
extern const std::string TitleLine;
extern const std::string CreditLine;

void ShowWindow(const std::string& text, int16_t kind);
// The free-memory text of the frame's title row.
std::string FreeMemoryText(uint64_t bytes);

void WaitCommand(CommandCode& code);
void ReadEditKey(CommandCode& code, int16_t& character);

void EditLine(int16_t row, int16_t column, int16_t width, std::string& text, CommandCode& code);

void ShowHelp(int16_t mode);

// The function-key bar on row 25 for a mode: 0 (the frame's, no labels),
// ContentsMode or SectionMode.
void DrawKeyBar(int16_t mode);
