// Asks libopenmpt where a position lies in time, for the capture's progress estimate.
#include "tools/capture/song_length.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <libopenmpt/libopenmpt.hpp>

SongTiming TimeSong(const std::string& modulePath, int order, int row) {
    SongTiming timing;
    std::ifstream file(modulePath, std::ios::binary);
    if (!file) {
        timing.error = "cannot open " + modulePath + ": " + std::strerror(errno);
        return timing;
    }
    try {
        std::ostringstream log;
        openmpt::module module(file, log);
        if (order >= module.get_num_orders()) return timing;
        const double seconds = module.set_position_order_row(order, row);
        if (module.get_current_order() == order && module.get_current_row() == row) timing.secondsUntil = seconds;
    } catch (const std::exception& failure) {
        timing.error = modulePath + " is not a module the show can play: " + failure.what();
    }
    return timing;
}
