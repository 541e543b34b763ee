// The inner mixing loops, split where a sample ends or loops so that each run reads only inside the sample.
#include "player/mixer.h"

#include <algorithm>

namespace player {
namespace {

constexpr float Fraction = 1.0f / 4294967296.0f;

template <bool Interpolate>
inline float Read(const float* data, std::uint64_t position) {
    const std::size_t index = static_cast<std::size_t>(position >> 32);
    if (!Interpolate) return data[index];
    const float fraction = static_cast<float>(position & 0xFFFFFFFFu) * Fraction;
    return data[index] + (data[index + 1] - data[index]) * fraction;
}

// One run inside the sample: no boundary is crossed before its last frame.
template <bool Interpolate>
void MixRun(Voice& voice, float* out, std::size_t frames) {
    const float* data = voice.sample->frames.data();
    std::uint64_t position = voice.position;
    const std::uint64_t step = voice.increment;
    std::size_t i = 0;
    if (voice.rampFrames > 0) {
        const std::size_t ramp = std::min<std::size_t>(frames, static_cast<std::size_t>(voice.rampFrames));
        const float stepLeft = (voice.targetLeft - voice.gainLeft) / voice.rampFrames;
        const float stepRight = (voice.targetRight - voice.gainRight) / voice.rampFrames;
        float left = voice.gainLeft, right = voice.gainRight;
        for (; i < ramp; ++i) {
            left += stepLeft;
            right += stepRight;
            const float value = Read<Interpolate>(data, position);
            out[2 * i] += value * left;
            out[2 * i + 1] += value * right;
            position += step;
        }
        voice.rampFrames -= static_cast<int>(ramp);
        voice.gainLeft = voice.rampFrames == 0 ? voice.targetLeft : left;
        voice.gainRight = voice.rampFrames == 0 ? voice.targetRight : right;
    }
    const float left = voice.gainLeft, right = voice.gainRight;
    for (; i < frames; ++i) {
        const float value = Read<Interpolate>(data, position);
        out[2 * i] += value * left;
        out[2 * i + 1] += value * right;
        position += step;
    }
    voice.position = position;
}

}  // namespace

void MixVoice(Voice& voice, float* out, std::size_t frames, bool interpolate) {
    if (voice.rampFrames == 0) voice.gainLeft = voice.targetLeft, voice.gainRight = voice.targetRight;
    while (frames > 0 && voice.active && voice.sample) {
        const Sample& sample = *voice.sample;
        const std::uint64_t end = static_cast<std::uint64_t>(sample.length) << 32;
        if (voice.position >= end) {
            if (!sample.looped) {
                voice.active = false;
                break;
            }
            const std::uint64_t loopStart = static_cast<std::uint64_t>(sample.loopStart) << 32;
            voice.position = loopStart + (voice.position - end) % (end - loopStart);
        }
        std::size_t run = frames;
        if (voice.increment > 0) run = std::min<std::uint64_t>(frames, (end - voice.position + voice.increment - 1) / voice.increment);
        if (interpolate) MixRun<true>(voice, out, run);
        else MixRun<false>(voice, out, run);
        out += 2 * run;
        frames -= run;
    }
}

}  // namespace player
