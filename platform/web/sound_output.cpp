// The page's sound output: the audio worklet's requests mixed here, the heard frame from the audio clock, the song
// held at its first frame while the output starts, and the silent clock kept by the message loop once the page has
// decided that it plays silently.
#include "platform/web/sound_output.h"

#include <emscripten.h>

#include "platform/web/page.h"

namespace web {

void PageSoundOutput::Open() {
    if (open) return;
    // Heard by the page's audio clock; only the silent clock counts a buffer's latency.
    Begin(SilentBufferFrames);
    silentSinceUs.reset();
    open = true;
    muzu_sound_open(SoundMixRate);
}

void PageSoundOutput::Close() {
    if (!open) return;
    muzu_sound_close();
    open = false;
    Finish();
}

const std::int16_t* PageSoundOutput::MixForPage(std::size_t frames) {
    scratch.resize(2 * frames);
    Fill(scratch.data(), frames);
    return scratch.data();
}

std::uint64_t PageSoundOutput::MixedFrames() {
    std::lock_guard<std::mutex> guard(lock);
    return clock.MixedFrames();
}

void PageSoundOutput::KeepSilentClock() {
    if (!open || muzu_sound_state() != PageSoundSilent) return;
    const std::uint64_t now = MonotonicUs();
    if (!silentSinceUs) {
        silentSinceUs = now;
        silentFromFrame = MixedFrames();
    }
    // A buffer ahead of the wall clock, as the silent clock of the other outputs; a page in the background
    // catches up when it next runs.
    const std::uint64_t due = silentFromFrame + (now - *silentSinceUs) * SoundMixRate / 1000000u + SilentBufferFrames;
    for (std::uint64_t mixed = MixedFrames(); mixed < due; mixed += SilentBufferFrames) MixForPage(SilentBufferFrames);
}

std::optional<std::uint64_t> PageSoundOutput::DeviceFrame() {
    if (!open) return std::nullopt;
    switch (muzu_sound_state()) {
    case PageSoundPlaying: {
        const double heard = muzu_sound_heard_frame();
        return heard > 0 ? static_cast<std::uint64_t>(heard) : 0;
    }
    // A slow output costs waiting, never the song's beginning.
    case PageSoundStarting: return 0;
    default: return std::nullopt;
    }
}

PageSoundOutput& PageSound() {
    static PageSoundOutput* output = new PageSoundOutput();
    return *output;
}

}  // namespace web

SoundMixer& HostSoundOutput() { return web::PageSound(); }

// The page's audio worklet asks for the song through these two.
extern "C" {

EMSCRIPTEN_KEEPALIVE double muzu_sound_mixed_frames() {
    return static_cast<double>(web::PageSound().MixedFrames());
}

EMSCRIPTEN_KEEPALIVE const std::int16_t* muzu_sound_mix(int frames) {
    return web::PageSound().MixForPage(frames > 0 ? static_cast<std::size_t>(frames) : 0);
}
}
