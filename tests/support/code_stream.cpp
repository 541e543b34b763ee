// Test helpers: hand-made code streams, expansion into vectors, deterministic data, TGAs and whole-file I/O.
#include "tests/support/code_stream.h"

#include <fstream>
#include <iterator>

std::vector<std::uint8_t> PackCodes(const std::vector<unsigned>& codes) {
    std::vector<std::uint8_t> bytes;
    std::uint32_t bits = 0;
    int count = 0;
    for (unsigned code : codes) {
        // The new code goes in below the pending bits; at most 7 are left over, so 19 bits fit the
        // 32-bit word.
        bits = bits << 12 | (code & 0xFFF);
        count += 12;
        while (count >= 8) {
            count -= 8;
            // Emits the top 8 pending bits, and the cast drops the older ones above them: 0xABC
            // then 0x123 give AB, C1, 23.
            bytes.push_back(static_cast<std::uint8_t>(bits >> count));
        }
    }
    // Leftover bits are placed at the top of a last byte, with zeros after them: one code 0xABC
    // gives AB, C0.
    if (count > 0) bytes.push_back(static_cast<std::uint8_t>(bits << (8 - count)));
    return bytes;
}

Expansion Expand(const std::vector<std::uint8_t>& packed, std::int32_t capacity) {
    const PackedLoad load = ExpandPackedBytes(packed.data(), packed.size(), capacity);
    // The fault and the result are copied at once; bytes stay empty when no buffer came back.
    Expansion expansion{load.fault, load.expansion, {}};
    if (load.unpacked) {
        // Copies up to the buffer's cursor and then releases it, so the Expansion owns its own
        // bytes.
        expansion.bytes.assign(load.unpacked->data, load.unpacked->data + load.unpacked->cursor);
        ReleaseDataBuffer(load.unpacked);
    }
    return expansion;
}

std::vector<std::uint8_t> RandomBytes(std::size_t count, std::uint32_t seed, int alphabet) {
    std::vector<std::uint8_t> bytes(count);
    for (auto& byte : bytes) {
        // A linear congruential step: the same seed always gives the same bytes.
        seed = seed * 1664525u + 1013904223u;
        // Takes the upper bits, since the low bits of this generator repeat with short periods.
        byte = static_cast<std::uint8_t>((seed >> 16) % static_cast<std::uint32_t>(alphabet));
    }
    return bytes;
}

std::vector<std::uint8_t> MakeTGA(int width, int height, int bits, const std::vector<std::uint8_t>& stored) {
    std::vector<std::uint8_t> bytes(18, 0);
    // Image type 2 is uncompressed true-colour; width and height are little-endian at bytes 12 to
    // 15, and the depth is at byte 16.
    bytes[2] = 2;
    bytes[12] = width & 255, bytes[13] = width >> 8;
    bytes[14] = height & 255, bytes[15] = height >> 8;
    bytes[16] = static_cast<std::uint8_t>(bits);
    for (std::uint8_t byte : stored) bytes.push_back(byte);
    return bytes;
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // Truncates, so any old contents longer than the new ones do not survive.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
