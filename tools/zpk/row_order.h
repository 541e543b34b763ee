// The row order a TGA picture declares: the show reads rows bottom first and ignores the header's order bit.
#pragma once

#include <cstdint>
#include <vector>

#include "assets/tga.h"

// Whether the picture (whose header InspectTGA accepted) declares its rows stored top row first.
bool StoredTopRowFirst(const std::uint8_t* picture);

// Turns a picture stored top row first into the same picture stored bottom row first, clearing the header's
// order bit; the header is InspectTGA's reading of it.
void StoreBottomRowFirst(std::vector<std::uint8_t>& picture, const TGAHeader& header);
