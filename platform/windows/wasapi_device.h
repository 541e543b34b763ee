// WASAPI in shared mode, event-driven: the Windows output's device wherever the system offers it. Its heard frame
// comes from the stream's own audio clock.
#pragma once

#include <windows.h>
#include <audioclient.h>

#include "platform/windows/sound_device.h"

class WasapiDevice : public SoundDevice {
public:
    // What the stream's buffer is asked to hold; the system may give it more.
    static constexpr REFERENCE_TIME BufferDuration = 500000;  // 50 ms, in 100 ns units

    bool Open(std::string* reason) override;
    // The buffer, and the stream's own latency behind it.
    std::uint64_t LatencyFrames() const override { return bufferFrames + latencyFrames; }
    void Run(FillBuffer fill) override;
    void Close() override;
    // The audio clock's position, run on in real time from when the clock read it.
    std::optional<std::uint64_t> HeardFrame() override;

private:
    // Mixes into whatever room the stream's buffer has.
    void Refill(const FillBuffer& fill);

    bool comStarted = false;
    IAudioClient* client = nullptr;
    IAudioRenderClient* render = nullptr;
    IAudioClock* audioClock = nullptr;
    HANDLE bufferWanted = nullptr;  // signalled by the system when the buffer has room, and to stop the thread
    UINT32 bufferFrames = 0;
    std::uint64_t latencyFrames = 0;
    UINT64 clockFrequency = 0;  // the audio clock's units a second
};
