// The page's sound output: Web Audio fed with the mixed song on request, heard by the audio clock; the song waits
// at its first frame while the output starts, and runs on the silent clock once the page plays silently.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/sound_mixer.h"

namespace web {

class PageSoundOutput : public SoundMixer {
public:
    static constexpr std::size_t SilentBufferFrames = 1024;  // mixed ahead of the wall clock when silent

    void Open() override;
    void Close() override;

    // The next frames for the page's output, interleaved 16-bit stereo; valid until the next call.
    const std::int16_t* MixForPage(std::size_t frames);
    // Frames mixed so far: the first frame MixForPage hands out next.
    std::uint64_t MixedFrames();
    // Once the page has decided to play silently, mixes what the wall clock has played since the last call, unheard.
    void KeepSilentClock();

protected:
    // The frame the audio clock says is heard now while the page's audio plays; the first while it starts.
    std::optional<std::uint64_t> DeviceFrame() override;

private:
    std::vector<std::int16_t> scratch;
    bool open = false;
    std::optional<std::uint64_t> silentSinceUs;  // when the silent clock started, and the frames mixed then
    std::uint64_t silentFromFrame = 0;
};

PageSoundOutput& PageSound();

}  // namespace web
