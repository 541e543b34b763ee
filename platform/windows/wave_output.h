// The Windows sound output: waveOut fed by a mixing thread, or the silent clock when no device opens.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <array>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/sound_mixer.h"

class WaveOutput : public SoundMixer {
public:
    static constexpr std::size_t BufferFrames = 1323;  // 30 ms a buffer
    static constexpr std::size_t QueuedBuffers = 4;  // queued on the device at once

    void Open() override;
    void Close() override;

protected:
    // The device's own count of the frames it has played.
    std::optional<std::uint64_t> DeviceFrame() override;

private:
    void RunDevice();

    HWAVEOUT device = nullptr;
    HANDLE bufferDone = nullptr;  // signalled by the device as each buffer finishes, and to stop the thread
    std::array<WAVEHDR, QueuedBuffers> headers{};
    std::array<std::vector<std::int16_t>, QueuedBuffers> buffers;
    std::thread mixer;
    bool stopMixing = false;         // under lock
    std::uint64_t playedBefore = 0;  // whole 2^32 wraps of the device's 32-bit count of played frames
    DWORD lastPlayed = 0;
};
