// Fuzz target: our module player loads arbitrary bytes and renders a few seconds of what it accepts.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "player/xm_player.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr int Rate = 8000;
    auto song = player::XmPlayer::Load(data, size, Rate);
    if (!song) return 0;
    constexpr std::size_t Chunk = 1000;
    std::vector<std::int16_t> buffer(2 * Chunk);
    std::vector<player::RowStart> rowStarts;
    // Three seconds, the second half without interpolation and ramps.
    for (int chunk = 0; chunk < 3 * Rate / static_cast<int>(Chunk); ++chunk) {
        if (chunk == 12) song->SetOptions({false, false});
        rowStarts.clear();
        song->Render16(buffer.data(), Chunk, &rowStarts);
    }
    return 0;
}
