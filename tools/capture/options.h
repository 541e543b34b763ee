// muzu-capture's command line: what to write and where.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/offline/offline.h"

struct CaptureOptions {
    std::string outDir = "capture";
    bool answerYes = false;
    std::uint64_t fromFrame = 0;
    std::optional<std::uint64_t> toFrame;  // inclusive; none: to the show's end
    std::uint64_t every = 1;
    bool writePng = true;
    bool writeVideo = true;
    bool ownPlayer = false;  // render the sound with our own module player instead of libopenmpt
    DWORD startTicks;
    std::optional<offline::FrameSize> frameSize;  // none: the show's own 640 by 480
    unsigned jobs = 1;  // processes that each render a part, joined at the end; 0 asks for one per core
    // Render only part `number` of `count` of the frames (--part K/N), into a folder of its own for --join.
    struct Part {
        unsigned number, count;
    };
    std::optional<Part> part;
    std::vector<std::string> joinDirs;  // --join: the parts' folders to join, instead of rendering
};

// What the parse decided: run with the options, or stop with an exit code (after --help or an error).
struct ParsedOptions {
    CaptureOptions options;
    std::optional<int> exitNow;
};

ParsedOptions ParseCaptureOptions(int argc, char** argv);

// Whether frame `index` is written as a picture.
bool WritesPicture(const CaptureOptions& options, std::uint64_t index);

// Whether frame `index` belongs to the video: every frame of the range.
bool InRange(const CaptureOptions& options, std::uint64_t index);
