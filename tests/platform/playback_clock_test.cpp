// The heard position: looked back from what was mixed by the output's latency, into the chunk marks.
#include "platform/playback_clock.h"

#include <gtest/gtest.h>

namespace {


constexpr int kRate = 1000;  // one frame per millisecond keeps the arithmetic plain
constexpr std::uint64_t kLatency = 100;
constexpr std::uint64_t kBuffer = 100;

// Mixes `buffers` buffers of kBuffer frames in chunks of 25, the row advancing every 50 frames.
PlaybackClock Mixed(int buffers) {
    PlaybackClock clock(kRate, kLatency);
    std::uint64_t frame = 0;
    for (int b = 0; b < buffers; ++b) {
        for (int c = 0; c < 4; ++c, frame += 25) {
            const int row = static_cast<int>(frame / 50);
            clock.MarkChunk(SndPosition{row / 64, row % 64}, frame);
        }
        clock.BufferMixed(frame, kBuffer, static_cast<std::uint64_t>(b) * 100000u);
    }
    return clock;
}

TEST(PlaybackClock, TheHeardFrameTrailsWhatWasMixedByTheLatency) {
    const PlaybackClock clock = Mixed(10);  // 1000 frames mixed, the last buffer handed over at 0.9 s
    const std::uint64_t handedOverUs = 900000;
    const struct {
        std::uint64_t afterUs;
        std::uint64_t heard;
    } cases[] = {
        {0, 1000 - kBuffer - kLatency},          // the buffer just handed over plays after the latency
        {40000, 1000 - kBuffer - kLatency + 40},  // and the sound runs on in real time
        {100000, 1000 - kLatency},
        {500000, 1000 - kLatency},  // but never past what was mixed, however long the output stalls
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clock.HeardFrame(handedOverUs + c.afterUs), c.heard) << c.afterUs;
        EXPECT_GE(clock.MixedFrames() - clock.HeardFrame(handedOverUs + c.afterUs), kLatency);
    }
}

TEST(PlaybackClock, TheHeardPointIsTheMarkOfTheChunkBeingHeard) {
    const PlaybackClock clock = Mixed(10);
    // Heard frame 800 + 30 = 830: the chunk from 825, in row 16.
    const auto point = clock.HeardPoint(930000);
    ASSERT_TRUE(point.has_value());
    EXPECT_EQ(point->order, 0);
    EXPECT_EQ(point->row, 16);
    // Rows run on past 63 into the next order.
    PlaybackClock longer = Mixed(80);  // 8000 frames mixed
    const auto later = longer.HeardPoint(7900000 + 100000);
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ(later->order, 7900 / 50 / 64);
    EXPECT_EQ(later->row, 7900 / 50 % 64);
}

TEST(PlaybackClock, BeforeTheSoundIsHeardTheSongIsAtItsStart) {
    PlaybackClock clock(kRate, kLatency);
    EXPECT_FALSE(clock.HeardPoint(0).has_value());
    clock.MarkChunk(SndPosition{0, 0}, 0);
    clock.MarkChunk(SndPosition{0, 3}, 50);
    clock.BufferMixed(100, 100, 0);
    EXPECT_EQ(clock.HeardFrame(20000), 0u);
    const auto point = clock.HeardPoint(20000);
    ASSERT_TRUE(point.has_value());
    EXPECT_EQ(point->row, 0);
}

TEST(PlaybackClock, ARestartForgetsTheMarksOfTheModuleBefore) {
    PlaybackClock clock = Mixed(10);
    clock.Restart();
    EXPECT_FALSE(clock.HeardPoint(1000000).has_value());
    // The new module's first chunk lies ahead of the sound heard: the new song is reported at its start.
    clock.MarkChunk(SndPosition{0, 0}, 1000);
    const auto point = clock.HeardPoint(1000000);
    ASSERT_TRUE(point.has_value());
    EXPECT_EQ(point->order, 0);
    EXPECT_EQ(point->row, 0);
}

TEST(PlaybackClock, LookingFurtherBackThanTheKeptMarksGivesTheOldestKept) {
    PlaybackClock clock(kRate, 0);
    const std::uint64_t marks = PlaybackClock::MarksKept + 10;
    for (std::uint64_t i = 0; i < marks; ++i) clock.MarkChunk(SndPosition{0, static_cast<int>(i % 64)}, i * 10);
    clock.BufferMixed(marks * 10, marks * 10, 0);
    const auto point = clock.HeardPoint(0);  // heard frame 0, long overwritten
    ASSERT_TRUE(point.has_value());
    EXPECT_EQ(point->row, static_cast<int>(10 % 64));
}

}  // namespace
