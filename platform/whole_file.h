// Reading a whole regular file up to a size limit. Anything else at the path (a FIFO, a device, a folder) is
// refused before a read could block on it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum FileFault {
    FileNoFault,     // read whole: bytes hold the whole file
    FileNotOpened,   // it cannot be opened (missing, no permission)
    FileNotRegular,  // something other than a regular file is at the path
    FileTooLarge,    // it holds more than the limit
    FileNotRead,     // reading it failed
};

struct WholeFile {
    FileFault fault;
    std::string reason;              // what went wrong, in words for a message
    std::uint64_t size;              // the file's size as far as it is known
    std::vector<unsigned char> bytes;
};

WholeFile ReadRegularFile(const std::string& path, std::uint64_t limit);
