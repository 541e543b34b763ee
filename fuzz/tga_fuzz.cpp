// Fuzz target: TGA decoding and the alpha treatments on arbitrary unpacked bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "assets/tga.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 24)) return 0;
    // A block of exactly the input's size, so any read past the data is caught.
    std::vector<unsigned char> bytes(data, data + size);
    const DataBuffer unpacked{static_cast<std::int32_t>(size), static_cast<std::int32_t>(size), bytes.data()};
    TGAHeader header;
    const bool usable = InspectTGA(&unpacked, &header) == nullptr;
    unsigned char* pixels = DecodeTGA(&unpacked);
    if (usable != (pixels != nullptr)) __builtin_trap();
    if (!pixels) return 0;
    const int count = header.width * header.height;
    ColourKeyAlpha(pixels, count, 0, 0xFF00FF);
    SetAlpha(pixels, count, 255);
    delete[] pixels;
    return 0;
}
