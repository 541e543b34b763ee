// Frames on a stream: index, width and height in the machine's own byte order, then the pixels.
#include "tests/platform/web_gl/frame_stream.h"

// Writes the three parts in order (the 8-byte index, two 32-bit sizes, then width * height * 4
// pixel bytes) and succeeds only when every fwrite completes in full.
bool WriteFrame(std::FILE* stream, std::uint64_t index, int width, int height, const std::uint8_t* pixels) {
    const std::int32_t size[2] = {width, height};
    // Widened to size_t before multiplying so a large frame cannot overflow int: 4096 by 4096
    // gives 67,108,864 bytes.
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    return std::fwrite(&index, sizeof index, 1, stream) == 1 && std::fwrite(size, sizeof size, 1, stream) == 1 &&
           std::fwrite(pixels, 1, bytes, stream) == bytes;
}

bool ReadFrame(std::FILE* stream, StreamedFrame& frame) {
    std::int32_t size[2];
    if (std::fread(&frame.index, sizeof frame.index, 1, stream) != 1 || std::fread(size, sizeof size, 1, stream) != 1)
        return false;
    // Sizes outside 1..8192 are refused before the resize, so a bad header asks for at most 8192 *
    // 8192 * 4 = 268,435,456 bytes; frame.index may already be overwritten by then.
    if (size[0] <= 0 || size[1] <= 0 || size[0] > 8192 || size[1] > 8192) return false;
    frame.width = size[0];
    frame.height = size[1];
    frame.pixels.resize(static_cast<std::size_t>(frame.width) * frame.height * 4);
    return std::fread(frame.pixels.data(), 1, frame.pixels.size(), stream) == frame.pixels.size();
}
