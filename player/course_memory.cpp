// The course's states kept as 64-bit digests: a false match needs two of them among a few hundred thousand to
// collide, far less likely than any fault of the machine.
#include "player/course_memory.h"

#include "player/channel.h"

namespace player {
namespace {

// Rows remembered at most: more than half an hour of the fastest rows, a few megabytes. A course that has not
// come round by then is left to the caller's own limit rather than growing without end in a show that plays on.
constexpr std::size_t MostRowsRemembered = 1 << 18;

// FNV-1a over the values' bytes, then a final mix so that nearby states land far apart.
class Digest {
public:
    void Add(int value) {
        for (int i = 0; i < 4; ++i) {
            hash ^= static_cast<std::uint8_t>(static_cast<unsigned>(value) >> (8 * i));
            hash *= 0x100000001B3ull;
        }
    }
    std::uint64_t Value() const {
        std::uint64_t mixed = hash ^ (hash >> 33);
        mixed *= 0xFF51AFD7ED558CCDull;
        return mixed ^ (mixed >> 33);
    }

private:
    std::uint64_t hash = 0xCBF29CE484222325ull;
};

}  // namespace

bool CourseMemory::CameAgain(int order, int row, const std::vector<ChannelState>& channels) {
    Digest digest;
    digest.Add(order);
    digest.Add(row);
    for (const ChannelState& channel : channels) digest.Add(channel.patternLoop.count);
    const std::uint64_t state = digest.Value();
    if (seen.count(state) == 0) {
        if (seen.size() < MostRowsRemembered) seen.insert(state);
        return false;
    }
    ++ends;
    seen.clear();
    seen.insert(state);
    return true;
}

}  // namespace player
