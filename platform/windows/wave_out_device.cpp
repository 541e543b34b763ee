// The waveOut device: four buffers queued, each mixed again as the device gives it back.
#include "platform/windows/wave_out_device.h"

#include "platform/windows/wide_text.h"

bool WaveOutDevice::Open(std::string* reason) {
    WAVEFORMATEX format = ShowSoundFormat();
    // An auto-reset event: with CALLBACK_EVENT the device signals it as each buffer finishes, and
    // StopFeeding signals it too, to wake the thread.
    bufferDone = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    const MMRESULT opened =
        bufferDone ? waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(bufferDone), 0,
                                 CALLBACK_EVENT)
                   : MMSYSERR_NOMEM;
    // With device null, Close only closes the event. The reason is the system's text for the
    // waveOut result.
    if (opened != MMSYSERR_NOERROR) {
        device = nullptr;
        wchar_t text[MAXERRORLENGTH] = L"";
        waveOutGetErrorTextW(opened, text, MAXERRORLENGTH);
        *reason = Utf8FromWide(text, wcslen(text));
        Close();
        return false;
    }
    // The wrap count starts again here, so HeardFrame counts from this opening's first frame.
    playedBefore = 0;
    lastPlayed = 0;
    queued = {};
    // Each buffer holds BufferFrames stereo frames: 2 × 1323 = 2646 samples, or 5292 bytes. It is
    // prepared once here and reused by every write until Close unprepares it.
    for (std::size_t i = 0; i < QueuedBuffers; ++i) {
        buffers[i].assign(2 * BufferFrames, 0);
        headers[i] = WAVEHDR{};
        headers[i].lpData = reinterpret_cast<LPSTR>(buffers[i].data());
        headers[i].dwBufferLength = static_cast<DWORD>(buffers[i].size() * sizeof(std::int16_t));
        waveOutPrepareHeader(device, &headers[i], sizeof headers[i]);
    }
    return true;
}

// There is no fill before the thread starts. Its first Refill queues all four buffers, since none
// is marked queued yet.
void WaveOutDevice::Run(FillBuffer fill) {
    StartFeeding(bufferDone, [this, fill = std::move(fill)] { Refill(fill); });
}

void WaveOutDevice::Close() {
    // The feeding thread is stopped first, so no write races the reset and unprepare below.
    StopFeeding();
    if (device) {
        waveOutReset(device);  // every queued buffer comes back at once
        for (WAVEHDR& header : headers) waveOutUnprepareHeader(device, &header, sizeof header);
        waveOutClose(device);
        device = nullptr;
    }
    if (bufferDone) CloseHandle(bufferDone);
    bufferDone = nullptr;
}

std::optional<std::uint64_t> WaveOutDevice::HeardFrame() {
    if (!device) return std::nullopt;
    MMTIME time{};
    time.wType = TIME_SAMPLES;
    if (waveOutGetPosition(device, &time, sizeof time) != MMSYSERR_NOERROR) return std::nullopt;
    // A device that cannot count frames may answer in bytes, four to a frame.
    const DWORD played = time.wType == TIME_BYTES ? time.u.cb / 4 : time.u.sample;
    // A 32-bit count that went backwards is taken as one wrap. For example, last 4294967000 then
    // 200 gives 2^32 + 200.
    if (played < lastPlayed) playedBefore += std::uint64_t{1} << 32;
    lastPlayed = played;
    return playedBefore + played;
}

void WaveOutDevice::Refill(const FillBuffer& fill) {
    for (std::size_t i = 0; i < QueuedBuffers; ++i) {
        // The device sets WHDR_DONE from its own side, so the flags are read afresh each time.
        const DWORD flags = *static_cast<volatile DWORD*>(&headers[i].dwFlags);
        if (queued[i] && !(flags & WHDR_DONE)) continue;
        fill(buffers[i].data(), BufferFrames);
        // A write that failed leaves the buffer unqueued, so the next Refill mixes and tries it
        // again.
        queued[i] = waveOutWrite(device, &headers[i], sizeof headers[i]) == MMSYSERR_NOERROR;
    }
}
