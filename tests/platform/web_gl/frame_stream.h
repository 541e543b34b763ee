// The show's presented frames as a byte stream, from one process that draws them to another that compares.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

struct StreamedFrame {
    std::uint64_t index = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> pixels;  // RGBA, bottom row first
};

// Writes one frame; false if the stream fails.
bool WriteFrame(std::FILE* stream, std::uint64_t index, int width, int height, const std::uint8_t* pixels);
// Reads the next frame; false at the stream's end or a short frame.
bool ReadFrame(std::FILE* stream, StreamedFrame& frame);
