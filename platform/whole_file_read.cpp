// The size limit and the read loop of the whole-file readers.
#include "platform/whole_file_read.h"

#include <algorithm>
#include <utility>

// The record carries no bytes. Its size is the one passed in, 0 unless the caller gives the size
// it saw.
WholeFile FaultedFile(FileFault fault, std::string reason, std::uint64_t size) {
    return {fault, std::move(reason), size, {}};
}

WholeFile ReadWithinLimit(std::uint64_t size, std::uint64_t limit, const ReadPiece& readPiece) {
    if (size > limit)
        return FaultedFile(FileTooLarge, "it is " + std::to_string(size) + " bytes, more than " + std::to_string(limit),
                           size);
    WholeFile file{FileNoFault, "", 0, {}};
    // One byte past the reported size lets the end show as a read of 0 without growing. For
    // example, size 10 gives 11 bytes, a read of 10, then a read of 0.
    file.bytes.resize(static_cast<std::size_t>(size) + 1);
    std::size_t count = 0;
    for (;;) {
        if (count == file.bytes.size()) {
            // The buffer doubles but is capped at limit + 1. With limit 100 and size 10 it goes
            // 11, 22, 44, 88, 101, and a full 101 means too large.
            if (count > limit) break;
            file.bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(limit + 1, 2 * count)));
        }
        std::string reason;
        const auto got = readPiece(file.bytes.data() + count, file.bytes.size() - count, &reason);
        if (!got) return FaultedFile(FileNotRead, reason);
        if (*got == 0) break;
        count += *got;
    }
    file.size = count;
    if (count > limit) return FaultedFile(FileTooLarge, "it holds more than " + std::to_string(limit) + " bytes", count);
    file.bytes.resize(count);
    return file;
}
