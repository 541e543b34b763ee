// The SDL audio device the live output mixes for or, without one, the silent clock.
#include "platform/live/sound_output.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace live {

void SoundOutput::Open() {
    if (IsOpen()) return;
    SDL_AudioSpec wanted{};
    wanted.freq = SoundMixRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = static_cast<Uint16>(BufferFrames);
    wanted.callback = FillDevice;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    std::string missing;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        missing = SDL_GetError();
    } else if (const char* driver = SDL_GetCurrentAudioDriver(); driver && std::strcmp(driver, "dummy") == 0) {
        // SDL's dummy driver sleeps a buffer's time after each one, so it falls behind on a busy machine.
        missing = "the dummy driver";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else if ((device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0)) == 0) {
        missing = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bufferFrames = device ? obtained.samples : BufferFrames;
    // The buffer being filled is heard after the one the output holds: one buffer's latency.
    Begin(bufferFrames);
    if (device) {
        SDL_PauseAudioDevice(device, 0);
        return;
    }
    // SDL does not fall back to a silent driver by itself: the song goes on in real time, unheard.
    std::fprintf(stderr, "muzu: no sound output (%s); the song plays silently\n", missing.c_str());
    StartSilentClock(BufferFrames);
}

void SoundOutput::Close() {
    if (device) {
        SDL_CloseAudioDevice(device);  // returns once the audio thread has stopped
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device = 0;
    }
    StopSilentClock();
    Finish();
}

SoundOutput::Progress SoundOutput::Now() {
    std::lock_guard<std::mutex> guard(lock);
    return Progress{clock.MixedFrames(), HeardFrame(), clock.LatencyFrames(), bufferFrames};
}

void SDLCALL SoundOutput::FillDevice(void* output, Uint8* stream, int bytes) {
    const std::size_t frames = static_cast<std::size_t>(bytes) / (2 * sizeof(std::int16_t));
    static_cast<SoundOutput*>(output)->Fill(reinterpret_cast<std::int16_t*>(stream), frames);
}

}  // namespace live

SoundMixer& HostSoundOutput() {
    static live::SoundOutput* output = new live::SoundOutput();
    return *output;
}
