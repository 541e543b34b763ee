// Dropping the alpha of texture rows, keeping GL's row padding.
#include "platform/web/gl/texture_rows.h"

#include <cstddef>

namespace {

std::size_t PaddedRow(int width, int components, int alignment) {
    const std::size_t bytes = static_cast<std::size_t>(width) * components;
    // Rounds up to the alignment: width 5 with 3 components is 15 bytes, padded to 16 at alignment
    // 4.
    return (bytes + alignment - 1) / alignment * alignment;
}

}  // namespace

std::vector<std::uint8_t> WithoutAlpha(const std::uint8_t* rgba, int width, int height, int alignment) {
    const std::size_t from = PaddedRow(width, 4, alignment), to = PaddedRow(width, 3, alignment);
    // The padding bytes at each row's end stay zero from the vector's construction.
    std::vector<std::uint8_t> rgb(to * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int channel = 0; channel < 3; ++channel) rgb[y * to + x * 3 + channel] = rgba[y * from + x * 4 + channel];
    return rgb;
}
