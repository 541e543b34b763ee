// Reading and expanding a packed file: the file in one go, its closing byte, then the expansion.
#include "assets/packed_read.h"

#include <algorithm>
#include <limits>
#include <cstring>
#include <utility>

#include "platform/whole_file.h"

namespace {

// Expand owns input and releases it after the expansion. The output is handed back only on
// LZWComplete; otherwise it is released and unpacked is null.
PackedLoad Expand(DataBuffer* input, std::size_t length, std::int32_t outputCapacity) {
    AppendClosingByte(input, length);
    DataBuffer* output = NewDataBuffer(outputCapacity);
    const LZWResult result = ExpandLZW(input, output);
    ReleaseDataBuffer(input);
    if (result == LZWComplete) return {PackedLoaded, result, "", output};
    ReleaseDataBuffer(output);
    return {PackedDamaged, result, "", nullptr};
}

// The LZWComplete here only fills the field, since the expansion never ran.
PackedLoad Refused(PackedFault fault, std::string reason = "") { return {fault, LZWComplete, std::move(reason), nullptr}; }

}  // namespace

// data[length] must exist, so callers allocate length + 1 bytes. Setting size to length + 1 lets
// ReadByte reach the closing byte, and the cursor is reset to start the reading.
void AppendClosingByte(DataBuffer* input, std::size_t length) {
    input->data[length] = length > 0 ? input->data[length - 1] : 0;
    input->size = static_cast<std::int32_t>(length + 1);
    input->cursor = 0;
}

PackedLoad ReadPackedFile(const std::string& hostPath, std::int32_t outputCapacity, std::int32_t inputCapacity) {
    // The file and its closing byte must fit inputCapacity.
    const std::uint64_t longest = inputCapacity > 0 ? static_cast<std::uint64_t>(inputCapacity) - 1 : 0;
    const WholeFile file = ReadRegularFile(hostPath, longest);
    switch (file.fault) {
    case FileNoFault: break;
    case FileNotOpened: return Refused(PackedMissing, file.reason);
    case FileNotRegular: return Refused(PackedNotRegular, file.reason);
    case FileTooLarge: return Refused(PackedTooLarge, file.reason);
    case FileNotRead: return Refused(PackedUnreadable, file.reason);
    }
    // A file of n bytes needs n + 1 bytes of room, so a 1048576-byte file is refused at capacity
    // 1048576. A negative capacity counts as 0, so every file is refused.
    if (file.bytes.size() + 1 > static_cast<std::uint64_t>(std::max<std::int32_t>(inputCapacity, 0)))
        return Refused(PackedTooLarge);
    return ExpandPackedBytes(file.bytes.data(), file.bytes.size(), outputCapacity);
}

PackedLoad ExpandPackedBytes(const unsigned char* bytes, std::size_t length, std::int32_t outputCapacity) {
    // The input record's size is a 32-bit count that must hold the closing byte too.
    if (length >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return Refused(PackedTooLarge, "it does not fit a record");
    DataBuffer* input = NewDataBuffer(static_cast<std::int32_t>(length + 1));
    // An empty file copies nothing, so a null bytes pointer is never passed to memcpy.
    if (length > 0) std::memcpy(input->data, bytes, length);
    return Expand(input, length, outputCapacity);
}
