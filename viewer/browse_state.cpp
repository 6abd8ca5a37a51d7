// The browser's position outlives each call, so that the main loop can keep
// the contents position while a section is open.
#include "viewer/viewer.h"

BrowsePosition BrowseState{0, 0, 0, 0};
