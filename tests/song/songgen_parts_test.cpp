// songgen's building blocks: the polynomial sine, the resonator, seamless tone loops, note names.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "tools/songgen/dsp.h"
#include "tools/songgen/score.h"

namespace {

TEST(SonggenDsp, SineFollowsTheLibraryWithinOneBillionth) {
    for (int i = -3000; i <= 3000; ++i) {
        // Runs from about -3.01 to 3.01 turns in steps of 1/997, covering several whole turns,
        // negative input and points off the round values.
        const double turns = i / 997.0;
        // Turns times 2π gives the radians std::sin expects.
        ASSERT_NEAR(dsp::Sine(turns), std::sin(turns * 6.283185307179586), 1e-9) << turns;
    }
}

TEST(SonggenDsp, ResonatorPeaksAtItsFrequencyWellAboveAnOctaveAway) {
    auto gain = [](double frequency) {
        // Built again for each frequency, so no ringing carries over from the previous one.
        dsp::Resonator ring(900, 0.995);
        double sum = 0;
        for (int i = 0; i < dsp::Rate; ++i) {
            const double y = ring.Filter(dsp::Sine(frequency * i / dsp::Rate));
            // Only the second half-second counts, so the start-up transient does not skew the
            // gain.
            if (i >= dsp::Rate / 2) sum += y * y;  // after it has settled
        }
        return sum;
    };
    double loudest = 0, loudestGain = 0;
    // The sweep runs in 20 Hz steps from 500 Hz, so 900 Hz (500 + 20 * 20) falls exactly on it.
    for (double frequency = 500; frequency <= 1500; frequency += 20) {
        const double g = gain(frequency);
        if (g > loudestGain) loudest = frequency, loudestGain = g;
    }
    EXPECT_EQ(loudest, 900);
    // An octave below, 450 Hz, and an octave above, 1800 Hz, must both come out more than 15 dB
    // weaker.
    for (double away : {450.0, 1800.0}) EXPECT_GT(10 * std::log10(gain(900) / gain(away)), 15.0) << away;
}

TEST(SonggenDsp, ToneLoopsRepeatExactlySoTheyLoopWithoutAClick) {
    // Called with 512 and 2, this is expected to hold two identical periods of 256 samples each,
    // with harmonic k at amplitude 1/k.
    const std::vector<double> twoPeriods = dsp::Additive(512, 2, 24, [](int k) { return 1.0 / k; });
    // The comparison is exact, not approximate: any difference between the two periods would click
    // at the loop point.
    for (int i = 0; i < 256; ++i) ASSERT_EQ(twoPeriods[i], twoPeriods[i + 256]) << i;
    EXPECT_EQ(dsp::ToPcm16(twoPeriods).size(), 512u);
}

TEST(SonggenDsp, PcmPeakIsTheAskedShareOfFullScale) {
    const std::vector<std::int16_t> pcm = dsp::ToPcm16({0.0, -2.0, 1.0}, 0.5);
    // The largest magnitude, 2.0, maps to half of 32768: -2 becomes -16384 and 1 becomes 8192.
    EXPECT_EQ(pcm, (std::vector<std::int16_t>{0, -16384, 8192}));
}

TEST(SonggenScore, NoteNamesUseScientificOctaves) {
    // C-0 is note 1 and each octave adds 12, so C-4 = 49, A-4 = 49 + 9 = 58, C#5 = 62 and B-7 = 1
    // + 84 + 11 = 96.
    const std::vector<std::pair<const char*, int>> cases = {{"C-0", 1}, {"C-4", 49}, {"A-4", 58}, {"C#5", 62}, {"B-7", 96}};
    for (const auto& [name, number] : cases) EXPECT_EQ(NoteByName(name), number) << name;
    // Each malformed name must throw std::invalid_argument.
    for (const char* bad : {"H-4", "A-8", "A4", "Ab4", ""}) EXPECT_THROW(NoteByName(bad), std::invalid_argument) << bad;
}

}  // namespace
