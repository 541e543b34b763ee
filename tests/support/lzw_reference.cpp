// The plain LZW decoder: the bit reader, the string walk and the expansion loop, each step as simple as it gets.
#include "tests/support/lzw_reference.h"

#include <array>

namespace {

const unsigned EndCode = 4095;
const unsigned LastDefinedCode = 4094;
const std::size_t TableSize = 5021;
const std::size_t StackSize = 4000;

// Fetches while it holds 24 bits or fewer, so it reads ahead of the codes; bytes beyond the input read as zero,
// and a code is clean only when all of its bits came from the input.
class BitReader {
public:
    explicit BitReader(const std::vector<std::uint8_t>& input) : input(input) {}
    unsigned Read(bool& clean) {
        while (count <= 24) {
            const std::uint8_t byte = fetched < input.size() ? input[fetched] : 0;
            ++fetched;
            buffer |= static_cast<std::uint32_t>(byte) << (24 - count);
            count += 8;
        }
        const unsigned code = buffer >> 20;
        buffer <<= 12;
        count -= 12;
        taken += 12;
        clean = taken <= 8 * input.size();
        return code;
    }

private:
    const std::vector<std::uint8_t>& input;
    std::size_t fetched = 0;
    std::uint64_t taken = 0;
    std::uint32_t buffer = 0;
    int count = 0;
};

}  // namespace

ReferenceExpansion ReferenceExpand(const std::vector<std::uint8_t>& input, std::size_t outputCapacity) {
    std::vector<std::uint32_t> prefix(TableSize, 0);
    std::vector<std::uint8_t> append(TableSize, 0);
    std::array<std::uint8_t, StackSize> stack{};
    ReferenceExpansion result{ReferenceEnd::Complete, {}};
    std::vector<std::uint8_t>& out = result.bytes;

    // Writes the string of code from stack[position] upward, last byte first; returns its first byte's
    // position, or false when the walk would leave the stack.
    auto walk = [&](std::size_t position, unsigned code, std::size_t& top) {
        while (code > 255) {
            if (position >= StackSize) return false;
            stack[position++] = append.at(code);
            code = prefix.at(code);
        }
        if (position >= StackSize) return false;
        stack[position] = static_cast<std::uint8_t>(code);
        top = position;
        return true;
    };
    auto write = [&](std::uint8_t byte) {
        if (out.size() >= outputCapacity) return false;
        out.push_back(byte);
        return true;
    };

    BitReader reader(input);
    bool clean = false;
    unsigned next = 256;
    unsigned previous = reader.Read(clean);
    if (!clean) return result.end = ReferenceEnd::InputOverrun, result;
    std::uint8_t current = static_cast<std::uint8_t>(previous & 0xFF);
    if (!write(current)) return result.end = ReferenceEnd::OutputOverrun, result;
    for (;;) {
        const unsigned code = reader.Read(clean);
        if (!clean) return result.end = ReferenceEnd::InputOverrun, result;
        if (code == EndCode) return result;
        std::size_t top = 0;
        bool walked;
        if (code < next) {
            walked = walk(0, code, top);
        } else {
            stack[0] = current;
            walked = walk(1, previous, top);
        }
        if (!walked) return result.end = ReferenceEnd::StackOverrun, result;
        current = stack[top];
        for (std::size_t i = top + 1; i-- > 0;)
            if (!write(stack[i])) return result.end = ReferenceEnd::OutputOverrun, result;
        if (next <= LastDefinedCode) {
            prefix.at(next) = previous;
            append.at(next) = current;
            ++next;
        }
        previous = code;
    }
}

LZWResult ExpectedResult(ReferenceEnd end) {
    switch (end) {
    case ReferenceEnd::Complete: return LZWComplete;
    case ReferenceEnd::InputOverrun: return LZWDataEnded;
    case ReferenceEnd::OutputOverrun: return LZWOutputFull;
    case ReferenceEnd::StackOverrun: return LZWStringTooLong;
    }
    return LZWComplete;
}
