// Remembers where the song's course has been at the start of its rows, to tell where the song ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace player {

struct ChannelState;

class CourseMemory {
public:
    // Notes the start of a row: its order and row, and every channel's pattern loop count. True when that state
    // came before since the song last began: the song has ended and plays on from here as from its start, so what
    // was remembered is forgotten and this row is the first of the next time through. The loop counts belong to
    // the state because a row played again with some loop part-way leads elsewhere than it did the first time.
    bool CameAgain(int order, int row, const std::vector<ChannelState>& channels);
    // How many times the song has ended.
    int Ends() const { return ends; }

private:
    std::unordered_set<std::uint64_t> seen;
    int ends = 0;
};

}  // namespace player
