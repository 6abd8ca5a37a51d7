// Settings decided at start-up and kept for the whole run.
#include "config/config.h"

ColourSetRecord ColourSet = DefaultColours;
std::string ProgramDir;
