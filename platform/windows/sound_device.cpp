// The feeding thread every Windows sound device runs.
#include "platform/windows/sound_device.h"

#include "platform/show_timing.h"

WAVEFORMATEX ShowSoundFormat() {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = SoundMixRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = SoundMixRate * 4;
    return format;
}

void SoundDevice::StartFeeding(HANDLE wake, std::function<void()> refill) {
    feederWake = wake;
    stopping = false;
    feeder = std::thread([this, refill = std::move(refill)] {
        while (!stopping) {
            refill();
            // A device that stops signalling is still looked at now and then, and the stop request is seen.
            WaitForSingleObject(feederWake, 100);
        }
    });
}

void SoundDevice::StopFeeding() {
    if (!feeder.joinable()) return;
    stopping = true;
    SetEvent(feederWake);
    feeder.join();
}
