// Asks libopenmpt where a position lies in time, for the capture's progress estimate, and how long the song lasts.
#include "tools/capture/song_length.h"

#include <algorithm>
#include <sstream>

#include <libopenmpt/libopenmpt.hpp>

#include "platform/module_player.h"
#include "platform/whole_file.h"

SongTiming TimeSong(const std::string& modulePath, int order, int row) {
    SongTiming timing;
    // Read as the show reads its song: a FIFO or a device in its place is refused instead of waited on.
    const WholeFile file = ReadRegularFile(modulePath, MaxSongBytes);
    if (file.fault != FileNoFault) {
        timing.error = "cannot open " + modulePath + ": " + file.reason;
        return timing;
    }
    try {
        std::ostringstream log;
        openmpt::module module(file.bytes, log);
        const double passSeconds = module.get_duration_seconds();
        if (passSeconds > 0) timing.longestSeconds = std::min(10 * passSeconds, SongTiming::MostShowSeconds);
        if (order >= module.get_num_orders()) return timing;
        const double seconds = module.set_position_order_row(order, row);
        if (module.get_current_order() == order && module.get_current_row() == row) timing.secondsUntil = seconds;
    } catch (const std::exception& failure) {
        timing.error = modulePath + " is not a module the show can play: " + failure.what();
    }
    return timing;
}
