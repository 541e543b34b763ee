// Adds one voice into a stereo buffer: sample stepping, loops, interpolation and the volume ramp.
#pragma once

#include <cstddef>

#include "player/channel.h"

namespace player {

// Mixes `frames` frames of the voice into interleaved stereo `out`. Gains move toward the voice's targets over
// its remaining ramp frames (none when rampFrames is 0). The voice stops at the end of an unlooped sample.
void MixVoice(Voice& voice, float* out, std::size_t frames, bool interpolate);

}  // namespace player
