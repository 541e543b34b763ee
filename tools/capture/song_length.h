// How long the show will run: the time at which its song reaches the end position.
#pragma once

#include <optional>
#include <string>

struct SongTiming {
    std::string error;                    // why the file cannot be played; empty when it can
    std::optional<double> secondsUntil;   // from the song's start to the position; none when it never gets there
};

SongTiming TimeSong(const std::string& modulePath, int order, int row);
