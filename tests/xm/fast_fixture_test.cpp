// fast.xm, the module other tests play: loads cleanly, walks to its end, and keeps its 10 ms row grid.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/players.h"
#include "tests/xm/xm_walk.h"

namespace {

constexpr int Orders = 9, Rows = 64;
// 44100 / 100 is exactly 441, so each row starts on a whole frame.
constexpr long FramesPerRow = RenderRate / 100;  // 10 ms

std::vector<std::uint8_t> Fast() { return ReadBytes(MUZU_FIXTURE_DIR "/fast.xm"); }

TEST(FastFixture, LoadsInBothPlayersAndWalksToItsEnd) {
    const std::vector<std::uint8_t> file = Fast();
    EXPECT_EQ(OpenmptLoadLog(file), "");
    EXPECT_EQ(LibxmpLoadError(file), "");
    const XmWalk walk = WalkXm(file);
    EXPECT_EQ(walk.error, "");
    // A walk that ends at the file size has left no bytes unaccounted for after the last sample.
    EXPECT_EQ(walk.end, file.size());
    EXPECT_GE(walk.channels, 2);
    // All nine orders name pattern 0, the module's only pattern.
    EXPECT_EQ(walk.orders, std::vector<int>(Orders, 0));
    EXPECT_EQ(walk.patternRows, std::vector<int>{Rows});
}

TEST(FastFixture, EveryRowStartsOnTheTenMillisecondGrid) {
    // 49 divides the 441-frame row nine times, as RenderRowStarts requires.
    const std::vector<RowStart> starts = RenderRowStarts(Fast(), 49);
    ASSERT_EQ(starts.size(), static_cast<std::size_t>(Orders * Rows));
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const RowStart& s = starts[i];
        // order * 64 + row equal to the index means every row plays once, in order, with none
        // skipped or repeated.
        ASSERT_EQ(s.order * Rows + s.row, static_cast<int>(i)) << "row " << i << " out of sequence";
        ASSERT_EQ(s.frame, static_cast<long>(i) * FramesPerRow) << "order " << s.order << " row " << s.row;
    }
    // Order 7 row 62 is row 510; 510 * 441 = 224910 frames, which is 5.10 s at 44100.
    EXPECT_DOUBLE_EQ(static_cast<double>(starts[7 * Rows + 62].frame) / RenderRate, 5.10);
}

TEST(FastFixture, SoundsOnEveryFourthRowOnly) {
    const std::vector<float> mono = RenderMono(Fast());
    // The rendering must cover all 576 rows of 441 frames, so energy never reads past its end.
    ASSERT_GE(mono.size(), static_cast<std::size_t>(Orders * Rows * FramesPerRow));
    auto energy = [&](int rowIndex) {
        double sum = 0;
        for (long f = rowIndex * FramesPerRow; f < (rowIndex + 1) * FramesPerRow; ++f) sum += mono[f] * mono[f];
        return sum;
    };
    // i runs 0, 4, ..., 572, so i + 2 reaches at most 574, still inside the 576 rows.
    for (int i = 0; i < Orders * Rows; i += 4) {
        EXPECT_GT(energy(i), 0.1) << "row " << i << " is silent";
        EXPECT_GT(energy(i), 100 * energy(i + 2)) << "row " << i + 2 << " is not quiet";
    }
}

}  // namespace
