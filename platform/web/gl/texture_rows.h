// Texture rows for an internal format that keeps fewer components than the pixels given.
#pragma once

#include <cstdint>
#include <vector>

// RGBA rows (each padded to a multiple of alignment bytes, as GL reads them) as RGB rows padded the same way:
// what GL 1.1 keeps of RGBA pixels in a three-component texture, whose alpha then reads as 1.
std::vector<std::uint8_t> WithoutAlpha(const std::uint8_t* rgba, int width, int height, int alignment);
