// The frame tick on the fixture song: the music clock it publishes and the end at order 7, row 62.
#include <cstdio>
#include <cstdlib>

#include "app/app.h"
#include "platform/offline/offline.h"
#include "tests/app/shell_fixture.h"

namespace {

constexpr std::uint64_t RowMs = 10;  // the fixture's row length

void ReportFramesAtExit() {
    std::fprintf(stderr, "frames presented: %llu\n", static_cast<unsigned long long>(offline::FramesPresented()));
}

}  // namespace

using FrameTest = ShellTest;

TEST_F(FrameTest, OrderTwoRowThirtyTwoGivesTheFloatNearestTwoPointThirtyTwo) {
    PlayFixtureSong();
    AdvanceClock((2 * 64 + 32) * RowMs);
    DrawFrame(WindowDC);
    EXPECT_EQ(SongOrder, 2);
    EXPECT_EQ(SongRow, 32);
    EXPECT_EQ(SongPosition, 2.32f);
    EXPECT_LT(static_cast<double>(SongPosition), 2.32);
}

TEST_F(FrameTest, RowsAroundTheEndDoNotEndTheShow) {
    PlayFixtureSong();
    const std::uint64_t presented = offline::FramesPresented();
    AdvanceClock((7 * 64 + 61) * RowMs);
    DrawFrame(WindowDC);
    EXPECT_EQ(SongPosition, 7.61f);
    AdvanceClock(2 * RowMs);
    DrawFrame(WindowDC);
    EXPECT_EQ(SongOrder, 7);
    EXPECT_EQ(SongRow, 63);
    EXPECT_EQ(offline::FramesPresented(), presented + 2);
}

TEST_F(FrameTest, OrderSevenRowSixtyTwoEndsWithExitCodeOneWithoutPresenting) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const bool fullscreen : {false, true}) {
        EXPECT_EXIT(
            {
                Fullscreen = fullscreen;
                if (fullscreen) SetDisplayMode(640, 480, 32, CDS_FULLSCREEN);
                PlayFixtureSong();
                AdvanceClock((7 * 64 + 62) * RowMs);
                std::atexit(ReportFramesAtExit);
                DrawFrame(WindowDC);
            },
            ::testing::ExitedWithCode(1), "frames presented: 0\n")
            << (fullscreen ? "fullscreen" : "windowed");
    }
}
