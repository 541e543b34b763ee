// Asks libopenmpt where a position lies in time, for the capture's progress estimate.
#include "tools/capture/song_length.h"

#include <fstream>
#include <sstream>

#include <libopenmpt/libopenmpt.hpp>

std::optional<double> SecondsUntil(const std::string& modulePath, int order, int row) {
    std::ifstream file(modulePath, std::ios::binary);
    if (!file) return std::nullopt;
    try {
        std::ostringstream log;
        openmpt::module module(file, log);
        if (order >= module.get_num_orders()) return std::nullopt;
        const double seconds = module.set_position_order_row(order, row);
        if (module.get_current_order() != order || module.get_current_row() != row) return std::nullopt;
        return seconds;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
