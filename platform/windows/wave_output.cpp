// Mixing the playing module in small chunks for waveOut or, without a device, on the wall clock.
#include "platform/windows/wave_output.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

std::uint64_t MonotonicUs() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

}  // namespace

void WaveOutput::Open() {
    if (open) return;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = kSampleRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = kSampleRate * 4;
    bufferDone = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    const MMRESULT opened =
        bufferDone ? waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(bufferDone), 0,
                                 CALLBACK_EVENT)
                   : MMSYSERR_NOMEM;
    if (opened != MMSYSERR_NOERROR) {
        device = nullptr;
        if (bufferDone) CloseHandle(bufferDone);
        bufferDone = nullptr;
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        // Silent, the buffer being filled is heard after the one just handed over: one buffer's latency. The
        // device says itself which frame it plays.
        clock = PlaybackClock(kSampleRate, kBufferFrames);
        mixed = 0;
        stopping = false;
        open = true;
    }
    playedBefore = 0;
    lastPlayed = 0;
    if (device) {
        for (std::size_t i = 0; i < kBuffers; ++i) {
            buffers[i].assign(2 * kBufferFrames, 0);
            headers[i] = WAVEHDR{};
            headers[i].lpData = reinterpret_cast<LPSTR>(buffers[i].data());
            headers[i].dwBufferLength = static_cast<DWORD>(buffers[i].size() * sizeof(std::int16_t));
            waveOutPrepareHeader(device, &headers[i], sizeof headers[i]);
        }
        mixer = std::thread(&WaveOutput::RunDevice, this);
        return;
    }
    // The song goes on in real time, unheard, so the show keeps its timing and still ends by itself.
    char text[MAXERRORLENGTH] = "";
    waveOutGetErrorTextA(opened, text, sizeof text);
    std::fprintf(stderr, "muzu: no sound output (%s); the song plays silently\n", text);
    mixer = std::thread(&WaveOutput::RunSilentClock, this);
}

void WaveOutput::Close() {
    if (mixer.joinable()) {
        {
            std::lock_guard<std::mutex> guard(lock);
            stopping = true;
        }
        stopRequested.notify_all();
        if (bufferDone) SetEvent(bufferDone);
        mixer.join();
    }
    if (device) {
        waveOutReset(device);  // every queued buffer comes back at once
        for (WAVEHDR& header : headers) waveOutUnprepareHeader(device, &header, sizeof header);
        waveOutClose(device);
        device = nullptr;
    }
    if (bufferDone) CloseHandle(bufferDone);
    bufferDone = nullptr;
    std::lock_guard<std::mutex> guard(lock);
    playing = nullptr;
    open = false;
}

bool WaveOutput::Play(ModulePlayer* player) {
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

void WaveOutput::Forget(ModulePlayer* player) {
    std::lock_guard<std::mutex> guard(lock);
    if (playing == player) playing = nullptr;
}

std::uint64_t WaveOutput::HeardFrame() {
    if (!device) return clock.HeardFrame(MonotonicUs());
    MMTIME time{};
    time.wType = TIME_SAMPLES;
    if (waveOutGetPosition(device, &time, sizeof time) != MMSYSERR_NOERROR) return 0;
    // A device that cannot count frames may answer in bytes, four to a frame.
    const DWORD played = time.wType == TIME_BYTES ? time.u.cb / 4 : time.u.sample;
    if (played < lastPlayed) playedBefore += std::uint64_t{1} << 32;
    lastPlayed = played;
    return playedBefore + played;
}

std::optional<SongPoint> WaveOutput::Heard(const ModulePlayer* player) {
    std::lock_guard<std::mutex> guard(lock);
    if (!player || player != playing) return std::nullopt;
    return clock.PointAt(HeardFrame());
}

std::optional<std::uint64_t> WaveOutput::HeardEndEntries(const ModulePlayer* player) {
    std::lock_guard<std::mutex> guard(lock);
    if (!player || player != playing) return std::nullopt;
    // Entries lie a whole pass of the song apart, so only the last one can still be ahead of the sound heard.
    const bool lastNotHeardYet = endEntriesMixed > 0 && lastEndEntryFrame > HeardFrame();
    return endEntriesMixed - (lastNotHeardYet ? 1 : 0);
}

void WaveOutput::Fill(std::int16_t* interleaved, std::size_t frames) {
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

void WaveOutput::RunDevice() {
    std::array<bool, kBuffers> queued{};
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(lock);
            if (stopping) return;
        }
        // Every buffer the device has finished (or not yet had) is mixed again and queued behind the others.
        for (std::size_t i = 0; i < kBuffers; ++i) {
            const DWORD flags = *static_cast<volatile DWORD*>(&headers[i].dwFlags);
            if (queued[i] && !(flags & WHDR_DONE)) continue;
            Fill(buffers[i].data(), kBufferFrames);
            queued[i] = waveOutWrite(device, &headers[i], sizeof headers[i]) == MMSYSERR_NOERROR;
        }
        WaitForSingleObject(bufferDone, 100);
    }
}

void WaveOutput::RunSilentClock() {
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
