// Turning a top-row-first TGA into the bottom-row-first one the show reads: the rows swapped end for end.
#include "tools/zpk/row_order.h"

#include <algorithm>
#include <cstddef>

namespace {

// Bit 5 of the image descriptor, the header's last byte: rows stored from the top.
constexpr std::uint8_t TopRowFirstBit = 0x20;
constexpr std::size_t DescriptorByte = 17;

}  // namespace

bool StoredTopRowFirst(const std::uint8_t* picture) { return (picture[DescriptorByte] & TopRowFirstBit) != 0; }

void StoreBottomRowFirst(std::vector<std::uint8_t>& picture, const TGAHeader& header) {
    const std::size_t rowLength = static_cast<std::size_t>(header.width) * (header.bitsPerPixel / 8);
    std::uint8_t* rows = picture.data() + TGAHeaderSize;
    for (int top = 0, bottom = header.height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(rows + top * rowLength, rows + (top + 1) * rowLength, rows + bottom * rowLength);
    picture[DescriptorByte] &= static_cast<std::uint8_t>(~TopRowFirstBit);
}
