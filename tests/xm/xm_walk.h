// Walks an XM file's chain of sections (header, patterns, instruments, samples) on its own, without a player.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct XmWalk {
    std::string error;  // empty when the chain is whole
    std::size_t end = 0;  // where the walk stopped; equals the file size for a sound file
    int channels = 0, speed = 0, bpm = 0;
    std::vector<int> orders;
    std::vector<int> patternRows;
    int instruments = 0, samples = 0;
    int notes = 0;  // cells with a note (key-offs included)
};

// Follows every size field in turn and decodes every packed cell, stopping at the first inconsistency.
XmWalk WalkXm(const std::vector<std::uint8_t>& file);

std::vector<std::uint8_t> ReadBytes(const std::string& path);

// Overwrites a little-endian 16-bit field, for tests that change a written file where the writer will not go.
void Put16(std::vector<std::uint8_t>& file, std::size_t at, int value);
