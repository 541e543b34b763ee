// LZW packing in the show's format: 12-bit codes, the table frozen after code 4094, end code 4095,
// then one zero code, padded to whole bytes.
#pragma once

#include <cstdint>
#include <vector>

// Packs data (at least one byte) into the show's format.
std::vector<std::uint8_t> PackLZW(const std::vector<std::uint8_t>& data);
