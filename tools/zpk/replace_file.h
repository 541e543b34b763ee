// Writing zpk's output so that a failed write never costs the file that was there before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Writes the bytes to path. A regular file (or a missing one) is written beside it under a temporary name,
// flushed to the disk and renamed over it only when whole; a link is followed and the file it names replaced.
// Anything else at the path (a device, a pipe) is written in place. False, with the reason in *reason (the
// system's words), when the bytes could not all be written; the old file then stays as it was and no
// temporary file is left behind.
bool ReplaceFile(const std::string& path, const std::uint8_t* bytes, std::size_t length, std::string* reason);
