// The heard position: the published chunk marks looked back into by the output's latency.
#include "platform/playback_clock.h"

#include <algorithm>

PlaybackClock::PlaybackClock(int sampleRate, std::uint64_t latencyFrames) : rate(sampleRate), latency(latencyFrames) {}

void PlaybackClock::Restart() { markCount = 0; }

void PlaybackClock::MarkChunk(SndPosition point, std::uint64_t firstFrame) {
    marks[markCount % MarksKept] = Mark{point, firstFrame};
    ++markCount;
}

void PlaybackClock::BufferMixed(std::uint64_t mixedFrames, std::uint64_t frames, std::uint64_t atUs) {
    mixed = mixedFrames;
    lastBufferStart = mixedFrames - std::min(frames, mixedFrames);
    lastBufferAtUs = atUs;
    anyBuffer = true;
}

std::uint64_t PlaybackClock::HeardFrame(std::uint64_t nowUs) const {
    if (!anyBuffer) return 0;
    const std::uint64_t sinceUs = nowUs > lastBufferAtUs ? nowUs - lastBufferAtUs : 0;
    const std::uint64_t played = sinceUs * static_cast<std::uint64_t>(rate) / 1000000u;
    const std::uint64_t bufferFrames = mixed - lastBufferStart;
    // The output cannot play what it has not been given.
    const std::uint64_t heard = lastBufferStart + std::min(played, bufferFrames);
    return heard > latency ? heard - latency : 0;
}

std::optional<SndPosition> PlaybackClock::PointAt(std::uint64_t heard) const {
    if (markCount == 0) return std::nullopt;
    const std::size_t kept = std::min(markCount, MarksKept);
    // The newest mark at or before the heard frame; before the oldest kept mark, the oldest.
    for (std::size_t back = 0; back < kept; ++back) {
        const Mark& mark = marks[(markCount - 1 - back) % MarksKept];
        if (mark.firstFrame <= heard || back + 1 == kept) return mark.point;
    }
    return std::nullopt;
}
