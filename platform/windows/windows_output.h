// The Windows sound output: WASAPI where the system offers it, waveOut where WASAPI does not start, and the
// silent clock when neither opens.
#pragma once

#include "platform/sound_mixer.h"
#include "platform/windows/wasapi_device.h"
#include "platform/windows/wave_out_device.h"

class WindowsOutput : public SoundMixer {
public:
    // The environment variable that, set to "waveout", skips WASAPI: the fallback then runs where both work.
    static constexpr char OutputChoice[] = "MUZU_SOUND_OUTPUT";

    void Open() override;
    void Close() override;

protected:
    // The open device's own count of the frame heard.
    std::optional<std::uint64_t> DeviceFrame() override;

private:
    // Opens the device and starts feeding it; false, with the reason, when it does not open.
    bool Start(SoundDevice& candidate, std::string* reason);

    WasapiDevice wasapi;
    WaveOutDevice waveOut;
    SoundDevice* device = nullptr;  // the one playing, if any
};
