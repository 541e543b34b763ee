// Adds one voice into a stereo buffer: sample stepping, loops, interpolation and the volume ramp.
#pragma once

#include <cstddef>

#include "player/channel.h"

namespace player {

// What a voice that stopped at a sample's end left behind: its last output level, falling away by 1/256 a frame,
// as the reference player lets it fall instead of dropping it to silence at once.
struct EndTail {
    float left = 0, right = 0;
};

// Adds the tail to `frames` frames of interleaved stereo `out`, falling as it goes.
void MixTail(EndTail& tail, float* out, std::size_t frames);

// Mixes `frames` frames of the voice into interleaved stereo `out`. Gains move toward the voice's targets over
// its remaining ramp frames (none when rampFrames is 0). The voice stops at the end of an unlooped sample; its
// tail is mixed to the end of `out` and added to `tail`.
void MixVoice(Voice& voice, float* out, std::size_t frames, bool interpolate, EndTail& tail);

}  // namespace player
