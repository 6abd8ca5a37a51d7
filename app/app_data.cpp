// Data of the application flow, kept for the whole run.
#include "app/app.h"

const std::string DocumentName = "k73qv.txt";
std::string SearchText;
BrowsePosition savedContentsState{0, 0, 0, 0};
int16_t selectedEntry = 0;
