// plonkk.xm as sound through libopenmpt: the row grid, drums on the show's moments, the loudness of its sections,
// levels and stereo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tests/support/players.h"
#include "tests/xm/xm_walk.h"

namespace {

constexpr int Rows = 64;
// At 125 BPM a tick lasts 2.5 / 125 = 0.02 s, so a tick is RenderRate / 50 frames; speed 6 gives 6
// ticks per row.
constexpr long FramesPerRow = RenderRate * 6 / 50;  // speed 6 at 125 BPM: 0.12 s
constexpr int KickChannel = 0, CrashChannel = 3, BassChannel = 4;
constexpr int DrumChannels[] = {KickChannel, 1, 2, CrashChannel};  // kick, snare, hats, crash
// Rows checked in every order from 1 to 7, on top of the beats on rows 0, 4, ..., 60.
constexpr int AccentRows[] = {27, 30, 57, 59, 62};

const std::vector<std::uint8_t>& Song() {
    // Read once and kept, so every test here shares the same bytes.
    static const std::vector<std::uint8_t> file = ReadBytes(MUZU_SONG_PATH);
    return file;
}

// Rows are counted straight across orders, assuming 64 rows each: order 1 row 4 is row 68, at
// frame 68 * FramesPerRow.
long RowFrame(int order, int row) { return (static_cast<long>(order) * Rows + row) * FramesPerRow; }

double Energy(const std::vector<float>& mono, long from, long to) {
    double sum = 0;
    // The range is clipped to the buffer, so a window that starts before frame 0 or runs past the
    // end just sums fewer frames; the sum is not averaged.
    for (long f = std::max(0L, from); f < std::min<long>(to, static_cast<long>(mono.size())); ++f) sum += mono[f] * mono[f];
    return sum;
}

// The argument is a ratio of energies, so the factor is 10, not 20.
double Db(double ratio) { return 10 * std::log10(ratio); }

// A drum onset: the 20 ms after `start` hold at least 6 dB more energy than the 20 ms before, and are clearly audible.
bool Onset(const std::vector<float>& drum, long start) {
    // One fiftieth of a second, 20 ms.
    constexpr long Window = RenderRate / 50;
    const double after = Energy(drum, start, start + Window);
    // The 1e-12 floor keeps the ratio finite when the channel was silent before the row; a hit
    // into silence then only needs more than 0.5 energy after.
    return after > 0.5 && Db(after / std::max(Energy(drum, start - Window, start), 1e-12)) >= 6.0;
}

TEST(SongSound, EveryRowOfTheShowLandsOnTheGridAndOrder7Row62At61_2Seconds) {
    // At least all 512 rows of orders 0 to 7 must be reported.
    const std::vector<RowStart> starts = RenderRowStarts(Song(), 49);
    ASSERT_GE(starts.size(), static_cast<std::size_t>(8 * Rows));
    for (int i = 0; i < 8 * Rows; ++i) {
        // order * 64 + row has to equal the running index, so no row is skipped or played twice.
        ASSERT_EQ(starts[i].order * Rows + starts[i].row, i) << "row " << i << " out of sequence";
        ASSERT_EQ(starts[i].frame, static_cast<long>(i) * FramesPerRow)
            << "order " << starts[i].order << " row " << starts[i].row;
    }
    // Order 7 row 62 is row 7 * 64 + 62 = 510 overall, and 510 * 0.12 s = 61.2 s.
    EXPECT_DOUBLE_EQ(static_cast<double>(starts[7 * Rows + 62].frame) / RenderRate, 61.2);
}

TEST(SongSound, DrumsHitEveryBeatAndEveryAccentFromOrder1AndAreSilentInTheIntro) {
    // Each drum channel alone, so that a ringing cymbal cannot hide a kick.
    std::vector<std::vector<float>> channels;
    // One mono render per drum channel, in the order of DrumChannels.
    for (int channel : DrumChannels) channels.push_back(RenderMono(Song(), {channel}));
    // A row counts as hit when any one of the four drum channels has an onset there.
    auto onset = [&](int order, int row) {
        return std::any_of(channels.begin(), channels.end(),
                           [&](const std::vector<float>& drum) { return Onset(drum, RowFrame(order, row)); });
    };
    for (const std::vector<float>& drum : channels) {
        // Each render must reach at least the start of order 8, or the row windows below would
        // fall past its end.
        ASSERT_GE(drum.size(), static_cast<std::size_t>(RowFrame(8, 0)));
        // Order 0 is the intro: each drum channel's summed energy over it must be essentially
        // zero.
        EXPECT_LT(Energy(drum, 0, RowFrame(1, 0)), 1e-6) << "the intro has no drums";
    }
    for (int order = 1; order <= 7; ++order) {
        // A beat every 4 rows gives 16 beats per order: rows 0, 4, ..., 60.
        for (int row = 0; row < Rows; row += 4) EXPECT_TRUE(onset(order, row)) << "beat: order " << order << " row " << row;
        for (int row : AccentRows) EXPECT_TRUE(onset(order, row)) << "accent: order " << order << " row " << row;
    }
}

TEST(SongSound, TitleKicksOnEveryBeatClimaxCrashesEveryBarAndTheEndingLandsOnRow62) {
    const std::vector<float> kick = RenderMono(Song(), {KickChannel});
    const std::vector<float> crash = RenderMono(Song(), {CrashChannel});
    struct Hits {
        const char* what;
        const std::vector<float>& drum;
        int firstOrder, lastOrder, firstRow, everyRows;
    };
    // Stepping by 64 from row 62 checks only row 62 of order 7; the climax crash lands on rows 0,
    // 16, 32 and 48 of orders 5 and 6.
    const Hits cases[] = {
        {"title kick", kick, 1, 2, 0, 4},      // the title flashes on these
        {"climax crash", crash, 5, 6, 0, 16},  // one on each bar
        {"last kick", kick, 7, 7, 62, 64},
        {"last crash", crash, 7, 7, 62, 64},
    };
    for (const Hits& hits : cases)
        for (int order = hits.firstOrder; order <= hits.lastOrder; ++order)
            for (int row = hits.firstRow; row < Rows; row += hits.everyRows)
                EXPECT_TRUE(Onset(hits.drum, RowFrame(order, row))) << hits.what << ": order " << order << " row " << row;
}

// Stereo energy per half order (32 rows) of orders 0 to 7.
std::vector<double> HalfOrderEnergies(const std::vector<float>& stereo) {
    std::vector<double> energies;
    for (int half = 0; half < 16; ++half) {
        // RowFrame counts rows straight on from order 0, so half 15 starts at row 480, which is
        // order 7 row 32.
        const long from = RowFrame(0, 32 * half), to = RowFrame(0, 32 * (half + 1));
        double sum = 0;
        // The buffer interleaves channels: frame f holds left at 2f and right at 2f + 1; the
        // caller must have checked that 8 orders were rendered.
        for (long f = from; f < to; ++f) sum += stereo[2 * f] * stereo[2 * f] + stereo[2 * f + 1] * stereo[2 * f + 1];
        // Mean square per sample, averaged over both channels, so all halves compare on the same
        // scale.
        energies.push_back(sum / (2.0 * (to - from)));
    }
    return energies;
}

TEST(SongSound, IntroSwellsGrooveBreaksDownAndTheClimaxIsTheLoudestSection) {
    const std::vector<float> stereo = RenderStereo(Song());
    ASSERT_GE(stereo.size(), static_cast<std::size_t>(2 * RowFrame(8, 0)));
    const std::vector<double> energy = HalfOrderEnergies(stereo);
    // Relative to a full-scale sample value of 1, so 0 dB is the loudest possible.
    auto halfDb = [&](int half) { return Db(energy[half]); };
    // RMS over orders [first, last], both halves of each.
    auto sectionDb = [&](int first, int last) {
        double sum = 0;
        // Order k covers halves 2k and 2k + 1; the halves are equal in length, so averaging their
        // means gives the section's mean.
        for (int half = 2 * first; half <= 2 * last + 1; ++half) sum += energy[half];
        return Db(sum / (2 * (last - first + 1)));
    };
    std::printf("plonkk.xm RMS per half order (dBFS):\n  order  rows 0-31  rows 32-63\n");
    for (int order = 0; order < 8; ++order) std::printf("  %5d  %9.1f  %10.1f\n", order, halfDb(2 * order), halfDb(2 * order + 1));
    const double title = sectionDb(1, 2), groove = sectionDb(3, 4), climax = sectionDb(5, 6), ending = sectionDb(7, 7);
    std::printf("  sections: title %.1f, groove %.1f, climax %.1f, ending %.1f\n", title, groove, climax, ending);

    EXPECT_GT(halfDb(1), halfDb(0) + 3) << "the intro swells";
    // Half 8 is the groove in order 4 rows 0 to 31, and half 10 is order 5 rows 0 to 31, where the
    // climax starts.
    constexpr int Breakdown = 9;  // order 4, rows 32-63
    EXPECT_LE(halfDb(Breakdown), halfDb(Breakdown - 1) - 6) << "the groove breaks down";
    EXPECT_LE(halfDb(Breakdown), halfDb(Breakdown + 1) - 6) << "the climax bursts out of the breakdown";
    // The climax must beat the groove by at least 2 dB, and must also be louder than both the
    // title and the ending.
    EXPECT_GE(climax, groove + 2);
    EXPECT_GT(climax, title);
    EXPECT_GT(climax, ending);
}

TEST(SongSound, TheBreakdownDropsTheKickAndTheBass) {
    // Order 4 from row 36, when the last kick of the groove has died away, until the climax.
    const long from = RowFrame(4, 36), to = RowFrame(5, 0);
    for (int channel : {KickChannel, BassChannel})
        EXPECT_LT(Energy(RenderMono(Song(), {channel}), from, to), 1e-6) << "channel " << channel;
}

TEST(SongSound, PeaksStayBelowMinus1DbfsAtAMusicalLoudnessInStereo) {
    const std::vector<float> stereo = RenderStereo(Song());
    double peak = 0, sum = 0, side = 0;
    // Stepping in pairs with i + 1 < size keeps an odd-length buffer from being read past its end.
    for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
        peak = std::max({peak, std::fabs(static_cast<double>(stereo[i])), std::fabs(static_cast<double>(stereo[i + 1]))});
        sum += stereo[i] * stereo[i] + stereo[i + 1] * stereo[i + 1];
        // Energy of the left minus right difference: it is zero when both channels are identical.
        side += (stereo[i] - stereo[i + 1]) * (stereo[i] - stereo[i + 1]);
    }
    // peak is an amplitude, hence 20 * log10; a silent render gives minus infinity.
    const double peakDb = 20 * std::log10(peak);
    // Divided by the count of all samples in both channels, so this is the mean square per sample.
    const double rmsDb = Db(sum / static_cast<double>(stereo.size()));
    // The values are stored with the test's result in gtest's XML output.
    RecordProperty("peak_dbfs", std::to_string(peakDb));
    RecordProperty("rms_dbfs", std::to_string(rmsDb));
    std::printf("plonkk.xm: peak %.2f dBFS, RMS %.2f dBFS\n", peakDb, rmsDb);
    EXPECT_LE(peakDb, -1.0);
    EXPECT_GT(rmsDb, -18.0);
    // A mono render would make side zero and this ratio minus infinity; the panning must bring it
    // above -30 dB.
    EXPECT_GT(Db(side / sum), -30.0) << "left and right should differ: the song is panned";
}

}  // namespace
