// The capture's progress line on a terminal: frames done, show time, speed and time left.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

class ProgressLine {
public:
    // expectedFrames: how many frames the show will present, when known.
    explicit ProgressLine(std::optional<std::uint64_t> expectedFrames);
    void Update(std::uint64_t framesDone, bool force = false);
    void Clear();  // removes the line before other output

private:
    bool onTerminal;
    std::optional<std::uint64_t> expectedFrames;
    std::chrono::steady_clock::time_point started;
    std::chrono::steady_clock::time_point lastShown;
    bool shown = false;
};
