// How long the show will run: the time at which its song reaches the end position.
#pragma once

#include <optional>
#include <string>

// Seconds from the song's start to (order, row); none when the file cannot be read or never gets there.
std::optional<double> SecondsUntil(const std::string& modulePath, int order, int row);
