// Appending the open section to the export file.
#pragma once

#include <string>

#include "document/document.h"

// The export file, in the program's directory.
extern const std::string ExportFileName;

// heading: the full 80-character document line that opens the section.
void ExportSection(const std::string& heading, const LineList& sectionLines);
