// TGA decoding: rows turned over to top first, B-G-R(-A) reordered to R-G-B-A, and the alpha treatments.
#include "assets/tga.h"

#include <cstdint>
#include <cstring>

const char* InspectTGA(const DataBuffer* unpacked, TGAHeader* header) {
    // Cursor is how far the buffer was filled, not its capacity, so only those bytes count.
    const std::int64_t available = unpacked->cursor;
    if (available < TGAHeaderSize) return "its header is cut short";
    const unsigned char* bytes = unpacked->data;
    // The pixels are always taken from byte 18, as they are stored.
    if (bytes[0] != 0) return "it has an image ID before its pixels";
    if (bytes[1] != 0) return "it has a colour map";
    if (bytes[2] != 2) return "it is not an uncompressed true-colour picture";
    // Little-endian 16-bit fields: bytes 0x00 0x01 give width 256, and no size can exceed 65535.
    header->width = bytes[12] | bytes[13] << 8;
    header->height = bytes[14] | bytes[15] << 8;
    header->bitsPerPixel = bytes[16];
    if (header->bitsPerPixel != 24 && header->bitsPerPixel != 32) return "its depth is not 24 or 32 bits";
    // A 64-bit product cannot overflow even at 65535 x 65535 x 4; a 256 x 256 32-bit picture needs
    // 262144 bytes after the header, so 262162 available.
    const std::int64_t pixelBytes =
        static_cast<std::int64_t>(header->width) * header->height * (header->bitsPerPixel / 8);
    if (TGAHeaderSize + pixelBytes > available) return "its header promises more pixels than it holds";
    return nullptr;
}

const char* CheckPicture(const DataBuffer* unpacked, int uploadWidth, int uploadHeight, TGAHeader* header) {
    if (const char* fault = InspectTGA(unpacked, header)) return fault;
    // Only pixel counts are compared: a 512 x 128 picture passes for a 256 x 256 upload, both
    // holding 65536.
    if (static_cast<std::int64_t>(header->width) * header->height < static_cast<std::int64_t>(uploadWidth) * uploadHeight)
        return "it holds fewer pixels than its texture needs";
    return nullptr;
}

unsigned char* DecodeTGA(const DataBuffer* unpacked) {
    TGAHeader header;
    // DecodeTGA makes InspectTGA's checks but not CheckPicture's.
    if (InspectTGA(unpacked, &header)) return nullptr;
    const int bytesPerPixel = header.bitsPerPixel / 8;
    const std::size_t rowLength = static_cast<std::size_t>(header.width) * bytesPerPixel;
    const int count = header.width * header.height;
    unsigned char* stored = new unsigned char[static_cast<std::size_t>(count) * bytesPerPixel];
    const unsigned char* rows = unpacked->data + TGAHeaderSize;
    // TGA stores the bottom row first: output row r takes stored row height-1-r, so in a 2-row
    // picture stored row 1 becomes row 0.
    for (int r = 0; r < header.height; ++r)
        std::memcpy(stored + r * rowLength, rows + (header.height - 1 - r) * rowLength, rowLength);
    // ExpandRGB releases stored, so this path must not delete it.
    if (bytesPerPixel == 3) return ExpandRGB(stored, count);
    // 32-bit pixels arrive B, G, R, A; swapping in place keeps their alpha.
    SwapRedBlue(stored, count);
    return stored;
}

void SwapRedBlue(unsigned char* pixels, int count) {
    for (int i = 0; i < count; ++i) {
        unsigned char* pixel = pixels + 4 * static_cast<std::size_t>(i);
        const unsigned char blue = pixel[0];
        pixel[0] = pixel[2];
        pixel[2] = blue;
    }
}

unsigned char* ExpandRGB(unsigned char* packed, int count) {
    // A negative count gives an empty array.
    const std::size_t pixels = count > 0 ? static_cast<std::size_t>(count) : 0;
    unsigned char* expanded = new unsigned char[pixels * 4];
    for (std::size_t i = 0; i < pixels; ++i) {
        expanded[4 * i + 0] = packed[3 * i + 2];
        expanded[4 * i + 1] = packed[3 * i + 1];
        expanded[4 * i + 2] = packed[3 * i + 0];
        // Alpha stays 0 until SetAlpha or ColourKeyAlpha replaces it.
        expanded[4 * i + 3] = 0;
    }
    delete[] packed;
    return expanded;
}

void SetAlpha(unsigned char* pixels, int count, int alpha) {
    // Only the low byte is kept: 300 becomes 44.
    for (int i = 0; i < count; ++i) pixels[4 * static_cast<std::size_t>(i) + 3] = static_cast<unsigned char>(alpha);
}

void ColourKeyAlpha(unsigned char* pixels, int count, int alpha, unsigned key) {
    for (int i = 0; i < count; ++i) {
        unsigned char* pixel = pixels + 4 * static_cast<std::size_t>(i);
        // Red is the low byte, so pure red (255, 0, 0) packs to 0x0000FF; the old alpha plays no
        // part.
        const unsigned colour = pixel[0] | pixel[1] << 8 | static_cast<unsigned>(pixel[2]) << 16;
        // A key above 0xFFFFFF never matches, leaving every pixel at 255.
        pixel[3] = colour == key ? static_cast<unsigned char>(alpha) : 255;
    }
}
