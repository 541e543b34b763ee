// Mixing the playing module in small chunks, the heard position looked up in their marks, and the silent clock.
#include "platform/sound_mixer.h"

#include <algorithm>
#include <chrono>
#include <vector>

std::uint64_t MonotonicUs() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

bool SoundMixer::IsOpen() {
    std::lock_guard<std::mutex> guard(lock);
    return open;
}

// Replaces the clock so the new latency applies and frame numbers start again from 0 with `mixed`.
// Clearing `stopping` lets a later silent clock run, and `open` is set last, after everything
// else, so Play accepts modules only after the reset.
void SoundMixer::Begin(std::uint64_t latencyFrames) {
    std::lock_guard<std::mutex> guard(lock);
    clock = PlaybackClock(SoundMixRate, latencyFrames);
    mixed = 0;
    stopping = false;
    open = true;
}

void SoundMixer::Finish() {
    std::lock_guard<std::mutex> guard(lock);
    playing = nullptr;
    open = false;
}

// The clock restarts and the end-entry count is re-read only for a different module. Handing over
// the module already playing keeps its marks, and entries it made before playing are not counted
// as heard.
bool SoundMixer::Play(ModulePlayer* player) {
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

void SoundMixer::Forget(ModulePlayer* player) {
    std::lock_guard<std::mutex> guard(lock);
    if (playing == player) playing = nullptr;
}

// A device's own frame count wins; only without one does the clock estimate from the last buffer
// handed over and the time since.
std::uint64_t SoundMixer::HeardFrame() {
    if (const auto played = DeviceFrame()) return *played;
    return clock.HeardFrame(MonotonicUs());
}

std::optional<HeardSound> SoundMixer::Heard(const ModulePlayer* player) {
    std::lock_guard<std::mutex> guard(lock);
    if (!player || player != playing) return std::nullopt;
    const std::uint64_t heard = HeardFrame();
    const auto point = clock.PointAt(heard);
    if (!point) return std::nullopt;
    // Entries lie a whole pass of the song apart, so only the last one can still be ahead of the sound heard.
    const bool lastNotHeardYet = endEntriesMixed > 0 && lastEndEntryFrame > heard;
    return HeardSound{*point, endEntriesMixed - (lastNotHeardYet ? 1 : 0)};
}

// The lock is taken per chunk, so Play, Forget and Heard can get in between chunks. A buffer of
// 300 frames mixes as 128, 128 and 44.
void SoundMixer::Fill(std::int16_t* interleaved, std::size_t frames) {
    for (std::size_t done = 0; done < frames; done += ChunkFrames) {
        const std::size_t chunk = std::min(ChunkFrames, frames - done);
        std::lock_guard<std::mutex> guard(lock);
        if (playing) {
            // The position is read before rendering, so the mark holds the chunk's first frame.
            clock.MarkChunk(SndPosition{playing->Order(), playing->Row()}, mixed + done);
            playing->Render(interleaved + 2 * done, chunk);
            if (playing->EndEntries() != endEntriesMixed) {
                endEntriesMixed = playing->EndEntries();
                // An entry is dated to the start of the chunk it was mixed in, not to its exact
                // frame.
                lastEndEntryFrame = mixed + done;
            }
        } else {
            std::fill(interleaved + 2 * done, interleaved + 2 * (done + chunk), std::int16_t{0});
        }
    }
    std::lock_guard<std::mutex> guard(lock);
    // `mixed` grows only after the whole buffer; the marks above used `mixed + done` for their
    // frames.
    mixed += frames;
    clock.BufferMixed(mixed, frames, MonotonicUs());
}

void SoundMixer::StartSilentClock(std::size_t bufferFrames) {
    silentClock = std::thread(&SoundMixer::RunSilentClock, this, bufferFrames);
}

// Without a running thread this does nothing. `stopping` is set under the lock so the wait's
// predicate cannot miss it between its check and its sleep.
void SoundMixer::StopSilentClock() {
    if (!silentClock.joinable()) return;
    {
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    stopRequested.notify_all();
    silentClock.join();
}

void SoundMixer::RunSilentClock(std::size_t bufferFrames) {
    std::vector<std::int16_t> scratch(2 * bufferFrames);
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t buffers = 0;
    for (;;) {
        Fill(scratch.data(), bufferFrames);
        ++buffers;
        // Due times follow from the start, so the clock keeps real time however late a wake-up comes.
        const auto due = start + std::chrono::microseconds(buffers * bufferFrames * 1000000u / SoundMixRate);
        std::unique_lock<std::mutex> guard(lock);
        // True means a stop was asked for. False means the due time passed, so the next buffer is
        // mixed; the guard is released at the end of the loop because Fill takes the lock itself.
        if (stopRequested.wait_until(guard, due, [this] { return stopping; })) return;
    }
}
