// Remembers the states the song's course has been in at the start of its rows, to tell when it goes round again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace player {

struct SongState;
struct ChannelState;

class CourseMemory {
public:
    // Notes the state at the start of a row: the order and row, speed and tempo, the row the next order starts at,
    // and every channel's pattern loop (its start and count).
    void Note(int order, int row, const SongState& song, const std::vector<ChannelState>& channels);
    // Whether a state noted came again: everything that decides which row follows was as it had been, so from
    // there the song plays the same rows forever.
    bool Returned() const { return returned; }

private:
    std::unordered_set<std::uint64_t> seen;
    bool returned = false;
};

}  // namespace player
