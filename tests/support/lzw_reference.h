// A second LZW decoder, made the plain way (prefix and append tables, a 4000-byte stack, one byte at a time),
// that says where a decoder without checks would have gone outside its memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "assets/lzw.h"

enum class ReferenceEnd {
    Complete,       // the end code was taken, every bit of it inside the input
    InputOverrun,   // a code needed bits from beyond the input
    OutputOverrun,  // a byte would have been written beyond the output's capacity
    StackOverrun,   // a string walk would have gone beyond the 4000-byte stack
};

struct ReferenceExpansion {
    ReferenceEnd end;
    std::vector<std::uint8_t> bytes;  // everything written up to the end
};

ReferenceExpansion ReferenceExpand(const std::vector<std::uint8_t>& input, std::size_t outputCapacity);

// How the show's expansion must end where the plain decoder ends this way.
LZWResult ExpectedResult(ReferenceEnd end);
