// waveOut, the system's oldest sound interface: the fallback of the Windows output where WASAPI does not start.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <array>
#include <vector>

#include "platform/windows/sound_device.h"

class WaveOutDevice : public SoundDevice {
public:
    static constexpr std::size_t BufferFrames = 1323;  // 30 ms a buffer
    static constexpr std::size_t QueuedBuffers = 4;    // queued on the device at once

    bool Open(std::string* reason) override;
    // The buffer being filled is heard after the one just handed over.
    std::uint64_t LatencyFrames() const override { return BufferFrames; }
    void Run(FillBuffer fill) override;
    void Close() override;
    // The device's own count of the frames it has played.
    std::optional<std::uint64_t> HeardFrame() override;

private:
    // Mixes again every buffer the device has finished, or not yet had, and queues it behind the others.
    void Refill(const FillBuffer& fill);

    HWAVEOUT device = nullptr;
    HANDLE bufferDone = nullptr;  // signalled by the device as each buffer finishes, and to stop the thread
    std::array<WAVEHDR, QueuedBuffers> headers{};
    std::array<std::vector<std::int16_t>, QueuedBuffers> buffers;
    std::array<bool, QueuedBuffers> queued{};  // on the device, by the feeding thread
    std::uint64_t playedBefore = 0;  // whole 2^32 wraps of the device's 32-bit count of played frames
    DWORD lastPlayed = 0;
};
