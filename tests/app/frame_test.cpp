// The frame tick on the fixture song: the music clock it publishes and the end at order 7, row 62, read or
// stepped over.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app.h"
#include "music/music_module.h"
#include "music/song_clock.h"
#include "platform/offline/offline.h"
#include "tests/support/shell_fixture.h"

namespace {

constexpr std::uint64_t RowMs = 10;  // the fixture's row length

void ReportFramesAtExit() {
    std::fprintf(stderr, "frames presented: %llu, reading %d,%d\n",
                 static_cast<unsigned long long>(offline::FramesPresented()), SongOrder, SongRow);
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

TEST_F(FrameTest, TheRowBeforeTheEndDoesNotEndTheShow) {
    PlayFixtureSong();
    const std::uint64_t presented = offline::FramesPresented();
    AdvanceClock((7 * 64 + 61) * RowMs);
    DrawFrame(WindowDC);
    EXPECT_EQ(SongPosition, 7.61f);
    EXPECT_EQ(offline::FramesPresented(), presented + 1);
}

// Frames that read (7, 61) and then, after a stall of more than a row, (7, 63) or later: the end went by
// unread, and the late frame ends the show as if it had read it.
TEST_F(FrameTest, AStallOverTheEndEndsTheShowAsIfTheEndWereRead) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const std::uint64_t stallRows : {2, 3, 40}) {
        EXPECT_EXIT(
            {
                PlayFixtureSong();
                AdvanceClock((7 * 64 + 61) * RowMs);
                DrawFrame(WindowDC);
                AdvanceClock(stallRows * RowMs);
                std::atexit(ReportFramesAtExit);
                DrawFrame(WindowDC);
            },
            ::testing::ExitedWithCode(1),
            "frames presented: 1, reading " + std::to_string(7 + (61 + stallRows) / 64) + "," +
                std::to_string((61 + stallRows) % 64) + "\n")
            << stallRows << " rows";
    }
}

TEST_F(FrameTest, TheEndIsPassedOnlyOncePerPassOfTheSong) {
    PlayFixtureSong();
    AdvanceClock((7 * 64 + 61) * RowMs);
    EXPECT_FALSE(SndPassedSongEnd(Song.handle));
    AdvanceClock(3 * RowMs);
    EXPECT_TRUE(SndPassedSongEnd(Song.handle));
    EXPECT_FALSE(SndPassedSongEnd(Song.handle)) << "already reported";
    AdvanceClock(10 * RowMs);
    EXPECT_FALSE(SndPassedSongEnd(Song.handle));
    // The song repeats after its ninth order; the next pass enters the end again.
    AdvanceClock(9 * 64 * RowMs);
    EXPECT_TRUE(SndPassedSongEnd(Song.handle));
    EXPECT_FALSE(SndPassedSongEnd(nullptr));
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
            ::testing::ExitedWithCode(1), "frames presented: 0, reading 7,62\n")
            << (fullscreen ? "fullscreen" : "windowed");
    }
}
