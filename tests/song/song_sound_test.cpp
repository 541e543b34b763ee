// plonkk.xm as sound through libopenmpt: the row grid, drums on the show's moments, levels and stereo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/xm/players.h"
#include "tests/xm/xm_walk.h"

namespace {

constexpr int kRows = 64;
constexpr long kFramesPerRow = kRenderRate * 6 / 50;  // speed 6 at 125 BPM: 0.12 s
constexpr int kDrumChannels[] = {0, 1, 2, 3};         // kick, snare, hats, crash
constexpr int kAccentRows[] = {27, 30, 57, 59, 62};

const std::vector<std::uint8_t>& Song() {
    static const std::vector<std::uint8_t> file = ReadBytes(MUZU_SONG_PATH);
    return file;
}

long RowFrame(int order, int row) { return (static_cast<long>(order) * kRows + row) * kFramesPerRow; }

double Energy(const std::vector<float>& mono, long from, long to) {
    double sum = 0;
    for (long f = std::max(0L, from); f < std::min<long>(to, static_cast<long>(mono.size())); ++f) sum += mono[f] * mono[f];
    return sum;
}

double Db(double ratio) { return 10 * std::log10(ratio); }

TEST(SongSound, EveryRowOfTheShowLandsOnTheGridAndOrder7Row62At61_2Seconds) {
    const std::vector<RowStart> starts = RenderRowStarts(Song(), 49);
    ASSERT_GE(starts.size(), static_cast<std::size_t>(8 * kRows));
    for (int i = 0; i < 8 * kRows; ++i) {
        ASSERT_EQ(starts[i].order * kRows + starts[i].row, i) << "row " << i << " out of sequence";
        ASSERT_EQ(starts[i].frame, static_cast<long>(i) * kFramesPerRow)
            << "order " << starts[i].order << " row " << starts[i].row;
    }
    EXPECT_DOUBLE_EQ(static_cast<double>(starts[7 * kRows + 62].frame) / kRenderRate, 61.2);
}

TEST(SongSound, DrumsHitEveryBeatAndEveryAccentFromOrder1AndAreSilentInTheIntro) {
    // Each drum channel alone, so that a ringing cymbal cannot hide a kick: an onset is a channel whose
    // 20 ms after the row's start hold at least 6 dB more energy than the 20 ms before, and clearly audible.
    constexpr long kWindow = kRenderRate / 50;
    std::vector<std::vector<float>> channels;
    for (int channel : kDrumChannels) channels.push_back(RenderMono(Song(), {channel}));
    auto onset = [&](int order, int row) {
        const long start = RowFrame(order, row);
        for (const std::vector<float>& drum : channels) {
            const double after = Energy(drum, start, start + kWindow);
            if (after > 0.5 && Db(after / std::max(Energy(drum, start - kWindow, start), 1e-12)) >= 6.0) return true;
        }
        return false;
    };
    for (const std::vector<float>& drum : channels) {
        ASSERT_GE(drum.size(), static_cast<std::size_t>(RowFrame(8, 0)));
        EXPECT_LT(Energy(drum, 0, RowFrame(1, 0)), 1e-6) << "the intro has no drums";
    }
    for (int order = 1; order <= 7; ++order) {
        for (int row = 0; row < kRows; row += 4) EXPECT_TRUE(onset(order, row)) << "beat: order " << order << " row " << row;
        for (int row : kAccentRows) EXPECT_TRUE(onset(order, row)) << "accent: order " << order << " row " << row;
    }
}

TEST(SongSound, PeaksStayBelowMinus1DbfsAtAMusicalLoudnessInStereo) {
    const std::vector<float> stereo = RenderStereo(Song());
    double peak = 0, sum = 0, side = 0;
    for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
        peak = std::max({peak, std::fabs(static_cast<double>(stereo[i])), std::fabs(static_cast<double>(stereo[i + 1]))});
        sum += stereo[i] * stereo[i] + stereo[i + 1] * stereo[i + 1];
        side += (stereo[i] - stereo[i + 1]) * (stereo[i] - stereo[i + 1]);
    }
    const double peakDb = 20 * std::log10(peak);
    const double rmsDb = Db(sum / static_cast<double>(stereo.size()));
    RecordProperty("peak_dbfs", std::to_string(peakDb));
    RecordProperty("rms_dbfs", std::to_string(rmsDb));
    std::printf("plonkk.xm: peak %.2f dBFS, RMS %.2f dBFS\n", peakDb, rmsDb);
    EXPECT_LE(peakDb, -1.0);
    EXPECT_GT(rmsDb, -18.0);
    EXPECT_GT(Db(side / sum), -30.0) << "left and right should differ: the song is panned";
}

}  // namespace
