// The inner mixing loops, split where a sample ends, loops or turns so that each run reads only inside the sample.
#include "player/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace player {
namespace {

// Positions are 32.32 fixed point: the high half counts frames, the low half is the fraction, so
// 2^-32 turns the low half into 0..1.
constexpr float Fraction = 1.0f / 4294967296.0f;
constexpr std::uint64_t OneFrame = std::uint64_t{1} << 32;

// How a run reads the stored frames. Positions count along the sample as it plays: a ping-pong loop's way back
// comes after its end, mirrored onto the stored frames; its last step back reads the loop's first frame, which
// the step after it (the loop's start again) reads too.
enum class Walk { Forward, Backward, LastStepBack };

// One channel of the frame at `position`; a stereo sample's frames hold a left and a right value.
template <typename Frame, int Channels, Walk Direction, bool Interpolate>
inline float Read(const Frame* data, std::size_t mirror, std::uint64_t position, int channel) {
    std::size_t index = static_cast<std::size_t>(position >> 32);
    // The last step back does not interpolate: it reads the loop's first frame, stored at `mirror`
    // for this walk.
    if (Direction == Walk::LastStepBack) return data[mirror * Channels + channel];
    // With `mirror` = 2 × length − 1, the way back maps onto stored frames: for a length of 100,
    // position 100 reads frame 99 and position 101 reads frame 98.
    if (Direction == Walk::Backward) index = mirror - index;
    const float value = data[index * Channels + channel];
    if (!Interpolate) return value;
    const float fraction = static_cast<float>(position & 0xFFFFFFFFu) * Fraction;
    // Going back, the next frame heard is the one before in storage.
    const std::size_t nextIndex = Direction == Walk::Backward ? index - 1 : index + 1;
    const float next = data[nextIndex * Channels + channel];
    return value + (next - value) * fraction;
}

// One run inside one walk: no boundary is crossed before its last frame. `scale` brings frames to -1..1.
template <typename Frame, int Channels, Walk Direction, bool Interpolate>
void MixRun(Voice& voice, const Frame* data, std::size_t mirror, float scale, float* out, std::size_t frames) {
    std::uint64_t position = voice.position;
    const std::uint64_t step = voice.increment;
    std::size_t i = 0;
    // A ramp may span several runs, so each run takes up the ramp where the last one left it.
    if (voice.rampFrames > 0) {
        const std::size_t ramp = std::min<std::size_t>(frames, static_cast<std::size_t>(voice.rampFrames));
        // The step divides by all remaining ramp frames, not just this run's, so the gain keeps
        // one straight line across runs.
        const float stepLeft = (voice.targetLeft - voice.gainLeft) / voice.rampFrames;
        const float stepRight = (voice.targetRight - voice.gainRight) / voice.rampFrames;
        float left = voice.gainLeft, right = voice.gainRight;
        for (; i < ramp; ++i) {
            left += stepLeft;
            right += stepRight;
            const float valueLeft = Read<Frame, Channels, Direction, Interpolate>(data, mirror, position, 0) * scale;
            const float valueRight =
                Channels == 1 ? valueLeft : Read<Frame, Channels, Direction, Interpolate>(data, mirror, position, 1) * scale;
            out[2 * i] += valueLeft * left;
            out[2 * i + 1] += valueRight * right;
            position += step;
        }
        voice.rampFrames -= static_cast<int>(ramp);
        // Once the ramp is done the gain is set to the target exactly, so rounding in the summed
        // steps does not linger.
        voice.gainLeft = voice.rampFrames == 0 ? voice.targetLeft : left;
        voice.gainRight = voice.rampFrames == 0 ? voice.targetRight : right;
    }
    // After the ramp the gain is constant, so the scale is folded into it once instead of per
    // frame.
    const float left = voice.gainLeft * scale, right = voice.gainRight * scale;
    for (; i < frames; ++i) {
        const float valueLeft = Read<Frame, Channels, Direction, Interpolate>(data, mirror, position, 0);
        const float valueRight = Channels == 1 ? valueLeft : Read<Frame, Channels, Direction, Interpolate>(data, mirror, position, 1);
        out[2 * i] += valueLeft * left;
        out[2 * i + 1] += valueRight * right;
        position += step;
    }
    voice.position = position;
}

// Turns runtime choices into template arguments, so each run's inner loop is fixed to one walk,
// channel count and interpolation.
template <typename Frame, int Channels, bool Interpolate>
void MixWalk(Voice& voice, Walk walk, const Frame* data, std::size_t mirror, float scale, float* out, std::size_t frames) {
    switch (walk) {
    case Walk::Forward: MixRun<Frame, Channels, Walk::Forward, Interpolate>(voice, data, mirror, scale, out, frames); break;
    case Walk::Backward: MixRun<Frame, Channels, Walk::Backward, Interpolate>(voice, data, mirror, scale, out, frames); break;
    case Walk::LastStepBack:
        MixRun<Frame, Channels, Walk::LastStepBack, Interpolate>(voice, data, mirror, scale, out, frames);
        break;
    }
}

template <typename Frame>
void MixFrames(Voice& voice, Walk walk, const Frame* data, bool stereo, std::size_t mirror, float scale, float* out,
               std::size_t frames, bool interpolate) {
    if (stereo && interpolate) MixWalk<Frame, 2, true>(voice, walk, data, mirror, scale, out, frames);
    else if (stereo) MixWalk<Frame, 2, false>(voice, walk, data, mirror, scale, out, frames);
    else if (interpolate) MixWalk<Frame, 1, true>(voice, walk, data, mirror, scale, out, frames);
    else MixWalk<Frame, 1, false>(voice, walk, data, mirror, scale, out, frames);
}

// The level the voice's last frame was heard at.
template <typename Frame>
EndTail LastLevel(const Voice& voice, const Frame* data, bool stereo, float scale, bool interpolate) {
    // Position moves on after each frame is read, so one increment back is the frame heard last.
    const std::uint64_t last = voice.position - voice.increment;
    auto read = [&](int channel) {
        if (stereo) return interpolate ? Read<Frame, 2, Walk::Forward, true>(data, 0, last, channel)
                                       : Read<Frame, 2, Walk::Forward, false>(data, 0, last, channel);
        return interpolate ? Read<Frame, 1, Walk::Forward, true>(data, 0, last, 0) : Read<Frame, 1, Walk::Forward, false>(data, 0, last, 0);
    };
    // For a mono sample `read` ignores the channel, and both sides use the one value.
    return {read(0) * scale * voice.gainLeft, read(1) * scale * voice.gainRight};
}

}  // namespace

void MixTail(EndTail& tail, float* out, std::size_t frames) {
    constexpr float Fall = 255.0f / 256.0f;
    // Below this the tail is silence; stopping there keeps denormal numbers out of the loop.
    constexpr float Silent = 1e-7f;
    // The check is made only at the start of a call; a tail above the threshold is mixed for the
    // whole buffer.
    if (std::abs(tail.left) < Silent && std::abs(tail.right) < Silent) {
        tail = {};
        return;
    }
    // Each frame falls before it is added, so the first frame written is already 255/256 of the
    // level.
    for (std::size_t i = 0; i < frames; ++i) {
        tail.left *= Fall;
        tail.right *= Fall;
        out[2 * i] += tail.left;
        out[2 * i + 1] += tail.right;
    }
}

void MixVoice(Voice& voice, float* out, std::size_t frames, bool interpolate, EndTail& tail) {
    // Without a ramp the gains jump to their targets before mixing.
    if (voice.rampFrames == 0) voice.gainLeft = voice.targetLeft, voice.gainRight = voice.targetRight;
    while (frames > 0 && voice.active && voice.sample) {
        const Sample& sample = *voice.sample;
        const bool pingPong = sample.loop == LoopType::PingPong;
        const std::uint64_t turn = static_cast<std::uint64_t>(sample.length) << 32;
        // A ping-pong sample plays its way back after its end. For length 100 and loop start 40,
        // `turn` is frame 100 and `end` is frame 160.
        const std::uint64_t end = pingPong ? turn + (turn - (static_cast<std::uint64_t>(sample.loopStart) << 32)) : turn;
        if (voice.position >= end) {
            if (sample.loop == LoopType::None) {
                voice.active = false;
                EndTail ended = sample.frames16.empty()
                                    ? LastLevel(voice, sample.frames8.data(), sample.stereo, 1.0f / 128.0f, interpolate)
                                    : LastLevel(voice, sample.frames16.data(), sample.stereo, 1.0f / 32768.0f, interpolate);
                // The tail covers the rest of this buffer; it has already fallen by then, so
                // adding it to `tail` lets the caller carry it on from that level.
                MixTail(ended, out, frames);
                tail.left += ended.left;
                tail.right += ended.right;
                break;
            }
            const std::uint64_t loopStart = static_cast<std::uint64_t>(sample.loopStart) << 32;
            // A wrap keeps any overshoot past the end. For a forward loop from 40 to 100, position
            // 103 becomes 40 + 3 % 60 = 43.
            voice.position = loopStart + (voice.position - end) % (end - loopStart);
        }
        Walk walk = Walk::Forward;
        std::uint64_t stop = end;
        std::size_t mirror = 0;
        if (pingPong && voice.position >= turn) {
            // For length 100 and loop start 40, position 159.x reads frame 40. Interpolating would
            // then read frame 39, before the loop, so that last step is split off into its own
            // run.
            const bool lastStep = interpolate && voice.position >= end - OneFrame;
            walk = lastStep ? Walk::LastStepBack : Walk::Backward;
            mirror = lastStep ? static_cast<std::size_t>(sample.loopStart) : 2 * static_cast<std::size_t>(sample.length) - 1;
            if (interpolate && !lastStep) stop = end - OneFrame;
        } else if (pingPong) {
            // The forward half of a ping-pong loop stops at the turn, where the backward walk
            // takes over.
            stop = turn;
        }
        std::size_t run = frames;
        // Counts the frames whose positions lie below `stop`, rounded up. A gap of 2.5 frames with
        // an increment of 1 frame gives 3. Since `stop` is always past the position here, the run
        // is at least one frame. An increment of 0 never moves, so it fills the buffer.
        if (voice.increment > 0) run = std::min<std::uint64_t>(frames, (stop - voice.position + voice.increment - 1) / voice.increment);
        // 16-bit frames take precedence when present; each format's scale brings its frames to
        // -1..1.
        if (!sample.frames16.empty())
            MixFrames(voice, walk, sample.frames16.data(), sample.stereo, mirror, 1.0f / 32768.0f, out, run, interpolate);
        else
            MixFrames(voice, walk, sample.frames8.data(), sample.stereo, mirror, 1.0f / 128.0f, out, run, interpolate);
        // Interleaved stereo: two floats per frame.
        out += 2 * run;
        frames -= run;
    }
}

}  // namespace player
