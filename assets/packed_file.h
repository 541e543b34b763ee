// The packed file loader: reads a whole data file and expands it into a new DataBuffer, or ends the program.
#pragma once

#include <cstdint>
#include <string>

#include "assets/packed_read.h"

// The unpacked file: size = outputCapacity, cursor = unpacked length, owned by the caller. A file that cannot
// be loaded (missing, unreadable, not below inputCapacity, damaged) ends the program through FailLoad.
DataBuffer* LoadLZWFile(const char* path, std::int32_t outputCapacity, std::int32_t inputCapacity);

// Shows "Error: <problem> <path>, <advice>" (the path as the host spells it) and the fatal-error line and the
// folder looked in under the loader's caption, then
// exit(1) through the normal exit path.
[[noreturn]] void FailLoad(const char* problem, const char* path, const std::string& advice);
