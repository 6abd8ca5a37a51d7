// A directory of the fuzz run's own under the system's temporary directory,
// where the targets lay out the files the program reads. It is also the
// runtime directory, where a plain file stands in the way of the memo's
// directory: the memo written on the way out is dropped, which spares every
// failed load a write and an fsync.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The directory ending in "/", as ProgramDir holds it; made at the first
// call and removed when the run ends.
const std::string& FuzzDirectory();

// Replaces the file of that name in the directory with the given bytes.
void WriteFuzzFile(const std::string& name, const uint8_t* data, size_t size);
