// The capture's progress line on a terminal: frames done, show time, speed and time left. A part that --jobs
// started reports its count to the capture that started it instead.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

// The environment variable that tells a part which descriptor takes its progress: one line per report, the
// number of frames the show has presented.
constexpr const char* ProgressFdVariable = "MUZU_CAPTURE_PROGRESS_FD";

class ProgressLine {
public:
    // expectedFrames: how many frames the show will present, when known.
    explicit ProgressLine(std::optional<std::uint64_t> expectedFrames);
    // detail follows the frame count, for the parts of --jobs.
    void Update(std::uint64_t framesDone, bool force = false, const std::string& detail = "");
    void Clear();  // removes the line before other output

private:
    bool onTerminal;
    int reportFd = -1;
    std::optional<std::uint64_t> expectedFrames;
    std::chrono::steady_clock::time_point started;
    std::chrono::steady_clock::time_point lastShown;
    bool shown = false;
};
