// What the live, Windows and web sound outputs share: the module handed to whatever mixes (a thread, or the
// page's requests), the chunks mixed with their positions marked, the heard position and song-end entries looked
// up in them, and the silent clock that plays on in real time when no device opens. An output adds its device:
// how it opens and closes, and which frame it says it plays. Only the mixing side touches the playing module.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/module_player.h"
#include "platform/playback_clock.h"
#include "platform/show_timing.h"

// Microseconds of the steady clock that the mixer's chunk marks and heard positions are read on.
std::uint64_t MonotonicUs();

class SoundMixer {
public:
    static constexpr std::size_t ChunkFrames = 128;  // mixed at a time, each with its position marked

    virtual ~SoundMixer() = default;
    // Starts output: on the default device, or silently on the wall clock when none opens.
    virtual void Open() = 0;
    // Stops output and waits until the mixing has let go of everything. Harmless when closed.
    virtual void Close() = 0;
    bool IsOpen();

    // Hands a module to the mixing thread (nullptr: silence). False while closed.
    bool Play(ModulePlayer* player);
    // Takes the module away from the mixing thread if it has it; afterwards the module may be freed.
    void Forget(ModulePlayer* player);

    // The position of the sound heard now and how many times the sound heard so far has entered the song's end,
    // both at one heard frame, while `player` is the one playing and a chunk of it has been mixed.
    std::optional<HeardSound> Heard(const ModulePlayer* player);

protected:
    // The frame the device plays now by its own count; nothing leaves it to the clock, which has the buffer
    // last handed over heard one latency later and the sound running on in real time from there.
    virtual std::optional<std::uint64_t> DeviceFrame() { return std::nullopt; }

    // Opening: nothing mixed yet, a buffer mixed now heard `latencyFrames` later.
    void Begin(std::uint64_t latencyFrames);
    // Closing, once the device and the silent clock have stopped: no module any more.
    void Finish();
    // Mixes the next frames into interleaved 16-bit stereo and marks their positions.
    void Fill(std::int16_t* interleaved, std::size_t frames);
    // Mixes buffers of this many frames on the wall clock, unheard, until StopSilentClock.
    void StartSilentClock(std::size_t bufferFrames);
    void StopSilentClock();
    // The frame being heard now. Under lock.
    std::uint64_t HeardFrame();

    std::mutex lock;  // the playing module, the clock and the stop request
    PlaybackClock clock{SoundMixRate, 0};

private:
    void RunSilentClock(std::size_t bufferFrames);

    ModulePlayer* playing = nullptr;
    std::uint64_t mixed = 0;
    std::uint64_t endEntriesMixed = 0;    // the playing module's count of end entries, as far as it was mixed
    std::uint64_t lastEndEntryFrame = 0;  // the frame where the last of them begins
    bool open = false;
    std::thread silentClock;
    std::condition_variable stopRequested;
    bool stopping = false;
};

// The backend's one output, never destroyed: Song's destructor frees its module during exit, after every other
// static may be gone. The live, Windows and web backends each define it.
SoundMixer& HostSoundOutput();
