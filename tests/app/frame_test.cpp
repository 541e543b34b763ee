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

// The sound runs on by this much while each query of the heard position is answered, as a real output's does
// while the frame is read: less than half a row, so a boundary can fall between two of a frame's queries.
constexpr std::uint64_t QueryMs = 4;

void MoveSoundOnAtEveryQuery() {
    offline::Settings settings;
    settings.heardQuery = [] { offline::MoveSoundOn(QueryMs); };
    offline::Configure(settings);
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

// The last row of order 2 heard with the next order due between a first and a second query: the frame reads one
// moment of the song, never order 2 with order 3's first row.
TEST_F(FrameTest, AnOrderBoundaryWhileTheFrameReadsTheSongGivesAPositionThatWas) {
    PlayFixtureSong();
    AdvanceClock((2 * 64 + 63) * RowMs + QueryMs);
    MoveSoundOnAtEveryQuery();
    DrawFrame(WindowDC);
    EXPECT_TRUE((SongOrder == 2 && SongRow == 63) || (SongOrder == 3 && SongRow == 0))
        << "read " << SongOrder << "," << SongRow;
}

// Row 62 due between a second and a third query, after a frame could have read (7, 61) and before it asks
// whether the end went by: the show ends on a frame that reads (7, 62), never on one that reads (7, 61).
TEST_F(FrameTest, TheEndBeginningWhileTheFrameReadsTheSongEndsTheShowOnAFrameThatReadsIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            PlayFixtureSong();
            AdvanceClock((7 * 64 + 61) * RowMs);
            MoveSoundOnAtEveryQuery();
            std::atexit(ReportFramesAtExit);
            for (int frame = 0; frame < 5; ++frame) DrawFrame(WindowDC);
        },
        ::testing::ExitedWithCode(1), "reading 7,62\n");
}

TEST_F(FrameTest, TheEndIsPassedOnlyOncePerPassOfTheSong) {
    PlayFixtureSong();
    const auto passedAfter = [](std::uint64_t ms) {
        AdvanceClock(ms);
        SndReadPosition(Song.handle);
        return SndPassedSongEnd(Song.handle);
    };
    EXPECT_FALSE(passedAfter((7 * 64 + 61) * RowMs));
    EXPECT_TRUE(passedAfter(3 * RowMs));
    EXPECT_TRUE(SndPassedSongEnd(Song.handle)) << "the reading's answer stays until the next reading";
    EXPECT_FALSE(passedAfter(0)) << "already reported";
    EXPECT_FALSE(passedAfter(10 * RowMs));
    // The song repeats after its ninth order; the next pass enters the end again.
    EXPECT_TRUE(passedAfter(9 * 64 * RowMs));
    SndReadPosition(nullptr);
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
