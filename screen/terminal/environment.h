// What the environment says of the terminal: its character set
// (charset_choice.cpp), with the start's probe where no name tells it, and
// the form of its colours (colour_choice.cpp), each by its own rules, with
// the user's overrides (terminal_environment.cpp).
#pragma once

#include <string>
#include <string_view>

#include "screen/terminal/encoding.h"

// An environment variable that is set and not empty.
inline bool Given(const char* value) { return value != nullptr && value[0] != '\0'; }

// Chooses the character set and the form of the colours from the
// environment; an override with a bad value is a usage error: a message on
// standard error and exit status 2. Returns how the character set was
// chosen: Unnamed when UTF-8 stands for a set no name told.
enum class CharsetChoice { Named, Unnamed, FromLocale, BadOverride };
CharsetChoice ChooseFromEnvironment(Encoding& encoding);

// The character set for the environment's QUORVAL_CHARSET, else the first
// non-empty of LC_ALL, LC_CTYPE and LANG (null or empty when unset): the set
// that the name names; Unnamed, with UTF-8, for C, POSIX, no name and a name
// without a set; FromLocale where only the loaded locale's codeset can tell.
// BadOverride when QUORVAL_CHARSET holds no valid value.
CharsetChoice ChooseCharset(const char* override, const char* lcAll, const char* lcCtype,
                            const char* lang, TerminalEncoding& encoding);
// Whether the terminal is asked how it shows a two-byte UTF-8 character:
// only where no name told the set, and never on the Linux console, which is
// asked nothing at all.
bool CharsetProbeWanted(CharsetChoice choice, bool linuxConsole);
// The probe: at the first cell, U+00E9 (C3 A9 in UTF-8; neither byte a C1
// control to an 8-bit terminal), the cursor's position asked for, the cell
// cleared again.
constexpr std::string_view CharsetProbe = "\x1B[1;1H\xC3\xA9\x1B[6n\x1B[1;1H\x1B[K";
// How long the start waits for the probe's answer before it draws anyway.
constexpr int CharsetProbeWaitMs = 300;
// The encoding the probe's answer tells: column 3, two cells for é, is an
// 8-bit terminal; column 2, any other, or 0 for no answer, UTF-8.
TerminalEncoding ProbedEncoding(int reportedColumn);

// The names the trace gives an encoding and a form of the colours, those of
// QUORVAL_CHARSET and QUORVAL_COLORS where they have one.
std::string EncodingName(TerminalEncoding encoding);
std::string ColourFormName(ColourForm form);

// The form for the environment's QUORVAL_COLORS, TERM and COLORTERM (null or
// empty when unset); false when QUORVAL_COLORS holds no valid value.
bool ChooseColourForm(const char* override, const char* term, const char* colourTerm,
                      ColourForm& form);
