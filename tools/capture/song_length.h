// How long the show will run: the time at which its song reaches the end position, and how long it may run at most,
// as the player that will play the song measures them.
#pragma once

#include <optional>
#include <string>

#include "platform/module_player.h"

struct SongTiming {
    std::string error;                    // why the file cannot be played; empty when it can
    std::optional<double> secondsUntil;   // from the song's start to the position; none when it never gets there
    // Ten times one pass through the song as the player measures it, and at most half an hour: a song still short
    // of the position by then is taken for one that never gets there, whatever its course.
    double longestSeconds = MostShowSeconds;
    static constexpr double MostShowSeconds = 30 * 60;
};

SongTiming TimeSong(const std::string& modulePath, int order, int row, ModuleEngine engine);
