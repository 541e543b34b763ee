// Test helpers: packed streams written code by code, expansion of byte vectors, TGAs and whole files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/packed_read.h"

// 12-bit codes packed most significant bit first, padded with zero bits to whole bytes.
std::vector<std::uint8_t> PackCodes(const std::vector<unsigned>& codes);

// The expansion of packed as the loader does it (closing byte added), into capacity bytes.
struct Expansion {
    PackedFault fault;
    LZWResult result;
    std::vector<std::uint8_t> bytes;
};
Expansion Expand(const std::vector<std::uint8_t>& packed, std::int32_t capacity = 1 << 22);

// Deterministic test data: random bytes, and bytes drawn from a small alphabet (long repeats).
std::vector<std::uint8_t> RandomBytes(std::size_t count, std::uint32_t seed, int alphabet = 256);

// A TGA of the given size and depth with the pixel bytes as stored (rows bottom first).
std::vector<std::uint8_t> MakeTGA(int width, int height, int bits, const std::vector<std::uint8_t>& stored);

// The whole file at path.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
