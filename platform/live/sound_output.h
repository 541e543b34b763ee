// The sound output: an SDL audio device, or a silent clock thread when there is none, playing one module.
// Only the mixing thread touches the playing module; the show reads the heard position it publishes.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <SDL.h>

#include "platform/playback_clock.h"
#include "platform/module_player.h"

namespace live {

class SoundOutput {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr std::size_t kBufferFrames = 1024;  // what the device is asked for, about 23 ms
    static constexpr std::size_t kChunkFrames = 128;    // mixed at a time, each with its position marked

    // Starts output: on the default device, or silently on the wall clock when no device opens (or when
    // SDL's dummy driver is asked for).
    void Open();
    // Stops output and waits until the mixing thread has let go of everything. Harmless when closed.
    void Close();
    bool IsOpen() const { return open; }
    bool HasDevice() const { return device != 0; }

    // Hands a module to the mixing thread (nullptr: silence). False while closed.
    bool Play(ModulePlayer* player);
    // Takes the module away from the mixing thread if it has it; afterwards the module may be freed.
    void Forget(ModulePlayer* player);

    // The position of the sound heard now, while `player` is the one playing.
    std::optional<SongPoint> Heard(const ModulePlayer* player);
    // How many times the sound heard so far has entered the song's end, while `player` is the one playing.
    std::optional<std::uint64_t> HeardEndEntries(const ModulePlayer* player);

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
    void Fill(std::int16_t* interleaved, std::size_t frames);
    void RunSilentClock();

    std::mutex lock;  // the playing module, the clock and the stop request
    ModulePlayer* playing = nullptr;
    PlaybackClock clock{kSampleRate, kBufferFrames};
    std::uint64_t mixed = 0;
    std::uint64_t endEntriesMixed = 0;    // the playing module's count of end entries, as far as it was mixed
    std::uint64_t lastEndEntryFrame = 0;  // the frame where the last of them begins
    std::size_t bufferFrames = kBufferFrames;
    bool open = false;
    SDL_AudioDeviceID device = 0;
    std::thread silentClock;
    std::condition_variable stopRequested;
    bool stopping = false;
};

}  // namespace live
