// The live sound output: an SDL audio device, or the silent clock when there is none, playing one module.
#pragma once

#include <cstdint>

#include <SDL.h>

#include "platform/sound_mixer.h"

namespace live {

class SoundOutput : public SoundMixer {
public:
    static constexpr std::size_t BufferFrames = 1024;  // what the device is asked for, about 23 ms

    // On the default device, or silently on the wall clock when no device opens (or when SDL's dummy driver
    // is asked for).
    void Open() override;
    void Close() override;
    bool HasDevice() const { return device != 0; }

    // The output's clock at one instant, in sound frames.
    struct Progress {
        std::uint64_t mixed;    // handed to the output so far
        std::uint64_t heard;    // the frame being heard now
        std::uint64_t latency;  // how far a newly mixed buffer lies ahead of the sound heard
        std::uint64_t buffer;   // frames the output takes at a time
    };
    Progress Now();

private:
    static void SDLCALL FillDevice(void* output, Uint8* stream, int bytes);

    std::size_t bufferFrames = BufferFrames;
    SDL_AudioDeviceID device = 0;
};

}  // namespace live
