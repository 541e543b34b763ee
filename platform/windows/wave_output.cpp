// The waveOut device the Windows output mixes for or, without one, the silent clock.
#include "platform/windows/wave_output.h"

#include <cstdio>

void WaveOutput::Open() {
    if (IsOpen()) return;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = SoundMixRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = SoundMixRate * 4;
    bufferDone = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    const MMRESULT opened =
        bufferDone ? waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(bufferDone), 0,
                                 CALLBACK_EVENT)
                   : MMSYSERR_NOMEM;
    if (opened != MMSYSERR_NOERROR) device = nullptr;
    playedBefore = 0;
    lastPlayed = 0;
    stopMixing = false;
    // The device says which frame it plays; silent, the buffer being filled is heard after the one just handed
    // over: one buffer's latency.
    Begin(BufferFrames);
    if (device) {
        for (std::size_t i = 0; i < QueuedBuffers; ++i) {
            buffers[i].assign(2 * BufferFrames, 0);
            headers[i] = WAVEHDR{};
            headers[i].lpData = reinterpret_cast<LPSTR>(buffers[i].data());
            headers[i].dwBufferLength = static_cast<DWORD>(buffers[i].size() * sizeof(std::int16_t));
            waveOutPrepareHeader(device, &headers[i], sizeof headers[i]);
        }
        mixer = std::thread(&WaveOutput::RunDevice, this);
        return;
    }
    // The song goes on in real time, unheard, so the show keeps its timing and still ends by itself.
    char reason[MAXERRORLENGTH] = "";
    waveOutGetErrorTextA(opened, reason, sizeof reason);
    std::fprintf(stderr, "muzu: no sound output (%s); the song plays silently\n", reason);
    StartSilentClock(BufferFrames);
}

void WaveOutput::Close() {
    if (mixer.joinable()) {
        {
            std::lock_guard<std::mutex> guard(lock);
            stopMixing = true;
        }
        SetEvent(bufferDone);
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
    StopSilentClock();
    Finish();
}

std::optional<std::uint64_t> WaveOutput::DeviceFrame() {
    if (!device) return std::nullopt;
    MMTIME time{};
    time.wType = TIME_SAMPLES;
    if (waveOutGetPosition(device, &time, sizeof time) != MMSYSERR_NOERROR) return std::nullopt;
    // A device that cannot count frames may answer in bytes, four to a frame.
    const DWORD played = time.wType == TIME_BYTES ? time.u.cb / 4 : time.u.sample;
    if (played < lastPlayed) playedBefore += std::uint64_t{1} << 32;
    lastPlayed = played;
    return playedBefore + played;
}

void WaveOutput::RunDevice() {
    std::array<bool, QueuedBuffers> queued{};
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(lock);
            if (stopMixing) return;
        }
        // Every buffer the device has finished, or not yet had, is mixed again and queued behind the others.
        for (std::size_t i = 0; i < QueuedBuffers; ++i) {
            const DWORD flags = *static_cast<volatile DWORD*>(&headers[i].dwFlags);
            if (queued[i] && !(flags & WHDR_DONE)) continue;
            Fill(buffers[i].data(), BufferFrames);
            queued[i] = waveOutWrite(device, &headers[i], sizeof headers[i]) == MMSYSERR_NOERROR;
        }
        WaitForSingleObject(bufferDone, 100);
    }
}

SoundMixer& HostSoundOutput() {
    static WaveOutput* output = new WaveOutput();
    return *output;
}
