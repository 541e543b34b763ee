// Redraws one line on standard error a few times a second; nothing at all when that is not a terminal.
#include "tools/capture/progress.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/offline/offline.h"

ProgressLine::ProgressLine(std::optional<std::uint64_t> expected)
    : onTerminal(isatty(STDERR_FILENO) == 1), expectedFrames(expected), started(std::chrono::steady_clock::now()),
      lastShown(started) {
    // A descriptor in the environment takes over from the terminal line: the part then reports
    // bare counts only.
    if (const char* fd = std::getenv(ProgressFdVariable)) {
        reportFd = std::atoi(fd);
        // Not handed on to ffmpeg, so the report ends when this part does.
        fcntl(reportFd, F_SETFD, FD_CLOEXEC);
    }
}

void ProgressLine::Update(std::uint64_t framesDone, bool force, const std::string& detail) {
    if (!onTerminal && reportFd < 0) return;
    const auto now = std::chrono::steady_clock::now();
    // Reports come at most every 200 ms unless forced, so a final count still gets through.
    if (!force && now - lastShown < std::chrono::milliseconds(200)) return;
    lastShown = now;
    if (reportFd >= 0) {
        dprintf(reportFd, "%llu\n", static_cast<unsigned long long>(framesDone));
        return;
    }
    const double wall = std::chrono::duration<double>(now - started).count();
    // Speed is show seconds per wall second: 12 s of show rendered in 4 s reads as 3.0x.
    const double showSeconds = static_cast<double>(framesDone) * FramePeriodMs / 1000.0;
    const double speed = wall > 0 ? showSeconds / wall : 0.0;
    char left[48] = "";
    // Time left appears only once speed is known and frames remain; it is the remaining show time
    // divided by speed.
    if (expectedFrames && speed > 0 && *expectedFrames > framesDone) {
        const double remaining = static_cast<double>(*expectedFrames - framesDone) * FramePeriodMs / 1000.0;
        std::snprintf(left, sizeof left, ", about %.0f s left", remaining / speed);
    }
    // The carriage return and ESC[K return to the line's start and erase it, so each update
    // overwrites the last.
    std::fprintf(stderr, "\r\033[Kframe %llu%s, show time %.2f s, %.1fx real time%s",
                 static_cast<unsigned long long>(framesDone), detail.c_str(), showSeconds, speed, left);
    std::fflush(stderr);
    shown = true;
}

void ProgressLine::Clear() {
    // Nothing is erased unless a line was drawn, so output is left alone when stderr is not a
    // terminal.
    if (!shown) return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    shown = false;
}
