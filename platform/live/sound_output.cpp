// Mixing the playing module in small chunks for the SDL audio device or, without one, on the wall clock.
#include "platform/live/sound_output.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/live/live.h"

namespace live {

void SoundOutput::Open() {
    if (open) return;
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = static_cast<Uint16>(kBufferFrames);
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
    {
        std::lock_guard<std::mutex> guard(lock);
        bufferFrames = device ? obtained.samples : kBufferFrames;
        // The buffer being filled is heard after the one the output holds: one buffer's latency.
        clock = PlaybackClock(kSampleRate, bufferFrames);
        mixed = 0;
        stopping = false;
        open = true;
    }
    if (device) {
        SDL_PauseAudioDevice(device, 0);
        return;
    }
    // SDL does not fall back to a silent driver by itself: the song goes on in real time, unheard.
    std::fprintf(stderr, "muzu: no sound output (%s); the song plays silently\n", missing.c_str());
    silentClock = std::thread(&SoundOutput::RunSilentClock, this);
}

void SoundOutput::Close() {
    if (device) {
        SDL_CloseAudioDevice(device);  // returns once the audio thread has stopped
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device = 0;
    }
    if (silentClock.joinable()) {
        {
            std::lock_guard<std::mutex> guard(lock);
            stopping = true;
        }
        stopRequested.notify_all();
        silentClock.join();
    }
    std::lock_guard<std::mutex> guard(lock);
    playing = nullptr;
    open = false;
}

bool SoundOutput::Play(ModulePlayer* player) {
    std::lock_guard<std::mutex> guard(lock);
    if (!open) return false;
    if (player != playing) {
        clock.Restart();
        endEntriesMixed = player ? player->EndEntries() : 0;
        lastEndEntryFrame = 0;
    }
    playing = player;
    return true;
}

void SoundOutput::Forget(ModulePlayer* player) {
    std::lock_guard<std::mutex> guard(lock);
    if (playing == player) playing = nullptr;
}

std::optional<SongPoint> SoundOutput::Heard(const ModulePlayer* player) {
    std::lock_guard<std::mutex> guard(lock);
    if (!player || player != playing) return std::nullopt;
    return clock.HeardPoint(MonotonicUs());
}

std::optional<std::uint64_t> SoundOutput::HeardEndEntries(const ModulePlayer* player) {
    std::lock_guard<std::mutex> guard(lock);
    if (!player || player != playing) return std::nullopt;
    // Entries lie a whole pass of the song apart, so only the last one can still be ahead of the sound heard.
    const bool lastNotHeardYet = endEntriesMixed > 0 && lastEndEntryFrame > clock.HeardFrame(MonotonicUs());
    return endEntriesMixed - (lastNotHeardYet ? 1 : 0);
}

SoundOutput::Progress SoundOutput::Now() {
    std::lock_guard<std::mutex> guard(lock);
    return Progress{clock.MixedFrames(), clock.HeardFrame(MonotonicUs()), clock.LatencyFrames(), bufferFrames};
}

void SDLCALL SoundOutput::FillDevice(void* output, Uint8* stream, int bytes) {
    const std::size_t frames = static_cast<std::size_t>(bytes) / (2 * sizeof(std::int16_t));
    static_cast<SoundOutput*>(output)->Fill(reinterpret_cast<std::int16_t*>(stream), frames);
}

void SoundOutput::Fill(std::int16_t* interleaved, std::size_t frames) {
    for (std::size_t done = 0; done < frames; done += kChunkFrames) {
        const std::size_t chunk = std::min(kChunkFrames, frames - done);
        std::lock_guard<std::mutex> guard(lock);
        if (playing) {
            clock.MarkChunk(SongPoint{playing->Order(), playing->Row()}, mixed + done);
            playing->Render(kSampleRate, interleaved + 2 * done, chunk);
            if (playing->EndEntries() != endEntriesMixed) {
                endEntriesMixed = playing->EndEntries();
                lastEndEntryFrame = mixed + done;
            }
        } else {
            std::fill(interleaved + 2 * done, interleaved + 2 * (done + chunk), std::int16_t{0});
        }
    }
    std::lock_guard<std::mutex> guard(lock);
    mixed += frames;
    clock.BufferMixed(mixed, frames, MonotonicUs());
}

void SoundOutput::RunSilentClock() {
    std::vector<std::int16_t> scratch(2 * kBufferFrames);
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t buffers = 0;
    for (;;) {
        Fill(scratch.data(), kBufferFrames);
        ++buffers;
        // Due times follow from the start, so the clock keeps real time however late a wake-up comes.
        const auto due = start + std::chrono::microseconds(buffers * kBufferFrames * 1000000u / kSampleRate);
        std::unique_lock<std::mutex> guard(lock);
        if (stopRequested.wait_until(guard, due, [this] { return stopping; })) return;
    }
}

}  // namespace live
