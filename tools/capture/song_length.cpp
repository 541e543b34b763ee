// Asks the player that will play the song where a position lies in time, for the capture's progress estimate, and
// how long the song lasts: libopenmpt computes both, our own player renders the song once through to find them.
#include "tools/capture/song_length.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include <libopenmpt/libopenmpt.hpp>

#include "platform/show_timing.h"
#include "platform/whole_file.h"
#include "player/xm_player.h"

namespace {

void TimeWithOpenmpt(const std::vector<unsigned char>& bytes, int order, int row, SongTiming* timing) {
    std::ostringstream log;
    openmpt::module module(bytes, log);
    const double passSeconds = module.get_duration_seconds();
    if (passSeconds > 0) timing->longestSeconds = std::min(10 * passSeconds, SongTiming::MostShowSeconds);
    if (order >= module.get_num_orders()) return;
    const double seconds = module.set_position_order_row(order, row);
    if (module.get_current_order() == order && module.get_current_row() == row) timing->secondsUntil = seconds;
}

// Renders the song at the show's rate until its course goes round, noting when the position's row first begins.
// Muted, the player keeps its course without mixing.
void TimeWithOwnPlayer(player::XmPlayer& song, int order, int row, SongTiming* timing) {
    for (int channel = 0; channel < song.Channels(); ++channel) song.SetMuted(channel, true);
    constexpr std::size_t BlockFrames = 1 << 14;
    std::vector<std::int16_t> block(2 * BlockFrames);
    std::vector<player::RowStart> rows;
    const auto longestFrames = static_cast<std::uint64_t>(SongTiming::MostShowSeconds * SoundMixRate);
    for (std::uint64_t rendered = 0; rendered < longestFrames; rendered += BlockFrames) {
        rows.clear();
        song.Render16(block.data(), BlockFrames, &rows);
        for (const player::RowStart& start : rows) {
            const double seconds = static_cast<double>(rendered + start.frame) / SoundMixRate;
            if (start.songAgain) {
                if (seconds > 0) timing->longestSeconds = std::min(10 * seconds, SongTiming::MostShowSeconds);
                return;
            }
            if (!timing->secondsUntil && start.order == order && start.row == row) timing->secondsUntil = seconds;
        }
    }
}

}  // namespace

SongTiming TimeSong(const std::string& modulePath, int order, int row, ModuleEngine engine) {
    SongTiming timing;
    // Read as the show reads its song: a FIFO or a device in its place is refused instead of waited on.
    const WholeFile file = ReadRegularFile(modulePath, MaxSongBytes);
    if (file.fault != FileNoFault) {
        timing.error = "cannot open " + modulePath + ": " + file.reason;
        return timing;
    }
    if (engine == ModuleEngine::Own) {
        std::string why;
        const auto song = player::XmPlayer::Load(file.bytes.data(), file.bytes.size(), SoundMixRate, &why);
        if (song)
            TimeWithOwnPlayer(*song, order, row, &timing);
        else
            timing.error = modulePath + ": it is not a module our player reads (" + why + ")";
        return timing;
    }
    try {
        TimeWithOpenmpt(file.bytes, order, row, &timing);
    } catch (const std::exception& failure) {
        timing.error = modulePath + " is not a module libopenmpt reads: " + failure.what();
    }
    return timing;
}
