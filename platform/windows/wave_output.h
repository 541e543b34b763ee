// The Windows sound output: waveOut fed by a mixing thread, or a silent clock thread when no device opens,
// playing one module. Only the mixing thread touches the playing module; the show reads the heard position.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/module_player.h"
#include "platform/playback_clock.h"

class WaveOutput {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr std::size_t kBufferFrames = 1323;  // 30 ms a buffer
    static constexpr std::size_t kBuffers = 4;          // queued on the device at once
    static constexpr std::size_t kChunkFrames = 128;    // mixed at a time, each with its position marked

    // Starts output: on the default device, or silently on the wall clock when none opens.
    void Open();
    // Stops output and waits until the mixing thread has let go of everything. Harmless when closed.
    void Close();

    // Hands a module to the mixing thread (nullptr: silence). False while closed.
    bool Play(ModulePlayer* player);
    // Takes the module away from the mixing thread if it has it; afterwards the module may be freed.
    void Forget(ModulePlayer* player);

    // The position of the sound heard now, while `player` is the one playing.
    std::optional<SongPoint> Heard(const ModulePlayer* player);
    // How many times the sound heard so far has entered the song's end, while `player` is the one playing.
    std::optional<std::uint64_t> HeardEndEntries(const ModulePlayer* player);

private:
    void Fill(std::int16_t* interleaved, std::size_t frames);
    void RunDevice();
    void RunSilentClock();
    // The frame being heard now: the device's own count of played frames, or the silent clock's. Under lock.
    std::uint64_t HeardFrame();

    std::mutex lock;  // the playing module, the clock and the stop request
    ModulePlayer* playing = nullptr;
    PlaybackClock clock{kSampleRate, kBufferFrames};
    std::uint64_t mixed = 0;
    std::uint64_t endEntriesMixed = 0;    // the playing module's count of end entries, as far as it was mixed
    std::uint64_t lastEndEntryFrame = 0;  // the frame where the last of them begins
    bool open = false;
    bool stopping = false;
    std::condition_variable stopRequested;
    std::thread mixer;

    HWAVEOUT device = nullptr;
    HANDLE bufferDone = nullptr;  // signalled by the device as each buffer finishes
    std::array<WAVEHDR, kBuffers> headers{};
    std::array<std::vector<std::int16_t>, kBuffers> buffers;
    std::uint64_t playedBefore = 0;  // whole 2^32 wraps of the device's 32-bit count of played frames
    DWORD lastPlayed = 0;
};
