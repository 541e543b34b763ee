// Where the sound being heard now is in the song: the mixer marks each chunk's position, and the query looks
// back from what was mixed by the output's latency, or from the frame the output says it plays; and how far ahead
// of the sound heard now the frame being drawn will be seen. Plain data; the caller provides the locking.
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

// How long after the show asks where the sound is the frame it is drawing will be half way through its time on
// screen: the rest of its drawing up to its swap, the display's own delay after the swap, and half the time from
// one swap to the next. Drawing and swap intervals are the medians of the last few frames, so one slow frame
// moves nothing. A beat then shows on the frame nearest to it, at most half a frame early.
class PresentationLead {
public:
    // The first question after a swap starts the frame being drawn.
    void Asked(std::uint64_t nowUs);
    // The frame was handed to the display.
    void Presented(std::uint64_t nowUs);
    // What the backend knows of the time from a swap to the picture on the screen.
    void SetDisplayDelay(std::uint64_t delayUs) { displayDelayUs = delayUs; }
    // Microseconds from a question at the start of a frame to the middle of its time on screen; none until two
    // frames have been presented.
    std::uint64_t LeadUs() const;

    static constexpr std::size_t FramesKept = 15;

private:
    // The last FramesKept values of one kind and their median.
    struct Recent {
        std::array<std::uint64_t, FramesKept> values{};
        std::size_t count = 0;
        void Add(std::uint64_t value);
        std::uint64_t Median() const;
    };

    Recent drawing;    // from the frame's first question to its swap
    Recent intervals;  // from one swap to the next
    std::uint64_t displayDelayUs = 0;
    std::uint64_t askedAtUs = 0;
    bool asked = false;  // since the last swap
    std::uint64_t presentedAtUs = 0;
    bool anyPresented = false;
};
