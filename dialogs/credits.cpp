// The two lines that name the program, on the exit screen and in the help.
#include "dialogs/dialogs.h"

// Three leading blanks: on the exit screen, written from column 5, its
// first letter stands in column 8.
const std::string TitleLine = "   Quorvalent K73 Viewer v.0.01 alpha";
// Exactly 44 characters; the help window centres it on that length.
const std::string CreditLine = "Made by the quorval team for the K73 readers";
