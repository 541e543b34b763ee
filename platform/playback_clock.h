// Where the sound being heard now is in the song: the mixer marks each chunk's position, and the query looks
// back from what was mixed by the output's latency, or from the frame the output says it plays. Plain data; the
// caller provides the locking.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/platform.h"

class PlaybackClock {
public:
    PlaybackClock(int sampleRate, std::uint64_t latencyFrames);

    // Forgets the marks: another module starts at the next chunk. The frame count goes on.
    void Restart();
    // The song's position at the first frame of a chunk about to be mixed.
    void MarkChunk(SndPosition point, std::uint64_t firstFrame);
    // A buffer of `frames` was handed to the output at `atUs`; `mixedFrames` counts every frame mixed so far.
    void BufferMixed(std::uint64_t mixedFrames, std::uint64_t frames, std::uint64_t atUs);

    std::uint64_t MixedFrames() const { return mixed; }
    std::uint64_t LatencyFrames() const { return latency; }
    // The frame being heard at nowUs: the buffer just handed over starts playing `latency` frames later and
    // the sound runs on in real time, never past what was mixed.
    std::uint64_t HeardFrame(std::uint64_t nowUs) const;
    // The song's position of that frame; nothing while no chunk has been marked since the last restart.
    std::optional<SndPosition> HeardPoint(std::uint64_t nowUs) const { return PointAt(HeardFrame(nowUs)); }
    // The song's position at a frame an output reports heard itself; nothing as above.
    std::optional<SndPosition> PointAt(std::uint64_t frame) const;

    // Marks kept to look back into: about 1.5 s of 128-frame chunks, far more than any output's latency.
    static constexpr std::size_t MarksKept = 512;

private:
    struct Mark {
        SndPosition point;
        std::uint64_t firstFrame;
    };

    int rate;
    std::uint64_t latency;
    std::uint64_t mixed = 0;
    std::uint64_t lastBufferStart = 0;
    std::uint64_t lastBufferAtUs = 0;
    bool anyBuffer = false;
    std::array<Mark, MarksKept> marks{};
    std::size_t markCount = 0;  // marks since the restart, the newest at (markCount - 1) % MarksKept
};
