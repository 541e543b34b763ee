// Loads and renders modules through the two real players, libopenmpt and libxmp, for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int RenderRate = 44100;

// libopenmpt's loader messages for the file (empty when it loads cleanly); throws when it does not load at all.
std::string OpenmptLoadLog(const std::vector<std::uint8_t>& file);

// libxmp's verdict: empty when the module loads, otherwise what went wrong.
std::string LibxmpLoadError(const std::vector<std::uint8_t>& file);

struct RowStart {
    int order, row;
    long frame;  // first output frame of the row at RenderRate
};

// Renders the song once to its end and notes where each row begins; chunkFrames must divide a row's length.
std::vector<RowStart> RenderRowStarts(const std::vector<std::uint8_t>& file, int chunkFrames);

// Renders the whole song to mono (left + right) / 2 at RenderRate with only the given channels audible
// (all of them when the list is empty).
std::vector<float> RenderMono(const std::vector<std::uint8_t>& file, const std::vector<int>& audibleChannels = {});
// Renders the whole song as interleaved left/right frames at RenderRate.
std::vector<float> RenderStereo(const std::vector<std::uint8_t>& file);

// The whole song from libopenmpt reading the nearest sample frame with no volume ramp, as interleaved stereo.
std::vector<float> RenderStereoPlain(const std::vector<std::uint8_t>& file);

// Whether libopenmpt starts every row at the frame given and ends the song at endFrame: empty when it does,
// otherwise the first difference. `expected` lists row changes, the first at frame 0.
std::string CheckOpenmptRowStarts(const std::vector<std::uint8_t>& file, const std::vector<RowStart>& expected,
                                  long endFrame);
