// The show's timing that the platform knows too: the frame timer's period and the rate the sound is mixed at.
#pragma once

#include <cstddef>

constexpr int FramePeriodMs = 20;  // the frame timer's period: 50 frames a second
constexpr int SoundMixRate = 44100;  // sound frames a second, what the show asks SndInit for
constexpr std::size_t SoundFramesPerFrame = SoundMixRate * FramePeriodMs / 1000;  // 882
