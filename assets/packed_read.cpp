// Reading and expanding a packed file: the file in one go, its closing byte, then the expansion.
#include "assets/packed_read.h"

#include <cstdio>
#include <cstring>

namespace {

PackedLoad Expand(DataBuffer* input, std::size_t length, std::int32_t outputCapacity) {
    AppendClosingByte(input, length);
    DataBuffer* output = NewDataBuffer(outputCapacity);
    const LZWResult result = ExpandLZW(input, output);
    ReleaseDataBuffer(input);
    if (result == LZWComplete) return {PackedLoaded, result, output};
    ReleaseDataBuffer(output);
    return {PackedDamaged, result, nullptr};
}

}  // namespace

void AppendClosingByte(DataBuffer* input, std::size_t length) {
    input->data[length] = length > 0 ? input->data[length - 1] : 0;
    input->size = static_cast<std::int32_t>(length + 1);
    input->cursor = 0;
}

PackedLoad ReadPackedFile(const std::string& hostPath, std::int32_t outputCapacity, std::int32_t inputCapacity) {
    std::FILE* file = std::fopen(hostPath.c_str(), "rb");
    if (!file) return {PackedMissing, LZWComplete, nullptr};
    // Room for one byte more than the capacity tells a file that is too large from one that just fits.
    const std::int32_t capacity = inputCapacity > 0 ? inputCapacity : 0;
    DataBuffer* input = NewDataBuffer(capacity + 1);
    const std::size_t length = std::fread(input->data, 1, static_cast<std::size_t>(capacity), file);
    const bool readFailed = std::ferror(file) != 0;
    std::fclose(file);
    PackedFault fault = PackedLoaded;
    if (readFailed) fault = PackedUnreadable;
    else if (length + 1 > static_cast<std::size_t>(capacity)) fault = PackedTooLarge;
    if (fault != PackedLoaded) {
        ReleaseDataBuffer(input);
        return {fault, LZWComplete, nullptr};
    }
    return Expand(input, length, outputCapacity);
}

PackedLoad ExpandPackedBytes(const unsigned char* bytes, std::size_t length, std::int32_t outputCapacity) {
    DataBuffer* input = NewDataBuffer(static_cast<std::int32_t>(length + 1));
    if (length > 0) std::memcpy(input->data, bytes, length);
    return Expand(input, length, outputCapacity);
}
