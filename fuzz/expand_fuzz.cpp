// Fuzz target: LZW expansion of arbitrary bytes, held against the plain decoder, and packing then expanding
// them back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "assets/packed_read.h"
#include "tests/support/lzw_reference.h"
#include "tools/zpk/lzw_pack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool tables = (InitLZWTables(), true);
    (void)tables;
    // Arbitrary bytes as a packed stream, into a small output so that running out of room is exercised too.
    const std::int32_t capacity = 1 << 16;
    const PackedLoad load = ExpandPackedBytes(data, size, capacity);
    // The plain decoder on the same bytes and closing byte: the same bytes, or the same fault.
    std::vector<std::uint8_t> input(data, data + size);
    input.push_back(size > 0 ? data[size - 1] : 0);
    const ReferenceExpansion want = ReferenceExpand(input, capacity);
    if (ExpectedResult(want.end) != (load.fault == PackedLoaded ? LZWComplete : load.expansion)) std::abort();
    if (load.unpacked && (static_cast<std::size_t>(load.unpacked->cursor) != want.bytes.size() ||
                          std::memcmp(load.unpacked->data, want.bytes.data(), want.bytes.size()) != 0))
        std::abort();
    ReleaseDataBuffer(load.unpacked);

    // Arbitrary bytes as a picture: packing them must give them back exactly.
    if (size == 0) return 0;
    const std::vector<std::uint8_t> original(data, data + size);
    const std::vector<std::uint8_t> packed = PackLZW(original);
    const PackedLoad again = ExpandPackedBytes(packed.data(), packed.size(), static_cast<std::int32_t>(size));
    if (again.fault != PackedLoaded || again.unpacked->cursor != static_cast<std::int32_t>(size) ||
        std::memcmp(again.unpacked->data, data, size) != 0)
        std::abort();
    ReleaseDataBuffer(again.unpacked);
    return 0;
}
