// Renders a module once through with our player and compares sound with a reference rendering.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "player/xm_player.h"
#include "tests/support/players.h"

struct OwnRender {
    std::vector<RowStart> rowChanges;  // each change of order or row, the first at frame 0
    long endFrame = 0;                 // where the song ends
    std::vector<float> stereo;         // interleaved, at RenderRate, up to endFrame
};

// Plays the song until it ends; throws when the module does not load.
OwnRender RenderOwn(const std::vector<std::uint8_t>& file, const player::RenderOptions& options);

struct SoundFigures {
    double residualDb;       // reference power over the difference's power, after the best alignment
    double worstLoudnessDb;  // largest loudness difference in a 100 ms window that either rendering fills
};

SoundFigures CompareSound(const std::vector<float>& reference, const std::vector<float>& ours);

// The XM files of Debian packages of game music, for comparisons on third-party modules; empty when absent.
std::vector<std::string> ThirdPartyModules();
