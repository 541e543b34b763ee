// Choosing the Windows output's device, and feeding the mixer's sound to it.
#include "platform/windows/windows_output.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool WaveOutAsked() {
    const char* choice = std::getenv(WindowsOutput::OutputChoice);
    return choice && std::strcmp(choice, "waveout") == 0;
}

}  // namespace

bool WindowsOutput::Start(SoundDevice& candidate, std::string* reason) {
    if (!candidate.Open(reason)) return false;
    Begin(candidate.LatencyFrames());
    {
        std::lock_guard<std::mutex> guard(lock);
        device = &candidate;
    }
    candidate.Run([this](std::int16_t* interleaved, std::size_t frames) { Fill(interleaved, frames); });
    return true;
}

void WindowsOutput::Open() {
    if (IsOpen()) return;
    std::string reason;
    if (!WaveOutAsked()) {
        if (Start(wasapi, &reason)) return;
        std::fprintf(stderr, "muzu: WASAPI output did not start (%s); the sound plays through waveOut\n",
                     reason.c_str());
    }
    if (Start(waveOut, &reason)) return;
    // The song goes on in real time, unheard, so the show keeps its timing and still ends by itself.
    std::fprintf(stderr, "muzu: no sound output (%s); the song plays silently\n", reason.c_str());
    Begin(WaveOutDevice::BufferFrames);
    StartSilentClock(WaveOutDevice::BufferFrames);
}

void WindowsOutput::Close() {
    SoundDevice* playing = nullptr;
    {
        std::lock_guard<std::mutex> guard(lock);
        std::swap(playing, device);
    }
    // Closed outside the lock: its thread may be waiting for it to mix.
    if (playing) playing->Close();
    StopSilentClock();
    Finish();
}

std::optional<std::uint64_t> WindowsOutput::DeviceFrame() {
    return device ? device->HeardFrame() : std::nullopt;
}

SoundMixer& HostSoundOutput() {
    static WindowsOutput* output = new WindowsOutput();
    return *output;
}
