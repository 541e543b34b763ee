// What each host's whole-file reader shares: the record of a fault, and the read within the size limit.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "platform/whole_file.h"

WholeFile FaultedFile(FileFault fault, std::string reason, std::uint64_t size = 0);

// One read into buffer: the bytes read, 0 at the end of the file, or nothing on failure with *reason set.
using ReadPiece = std::function<std::optional<std::size_t>(unsigned char* buffer, std::size_t capacity,
                                                           std::string* reason)>;
// Reads a regular file of the size the host reported, refusing it when that is above limit. The file may grow
// or shrink while it is read: this reads until its end, and never keeps more than limit bytes.
WholeFile ReadWithinLimit(std::uint64_t size, std::uint64_t limit, const ReadPiece& readPiece);
