// The timeline's clock: first frame, frame deltas, the reset after a gap of more than a second, and the
// 32-bit tick count wrapping.
#include <gtest/gtest.h>

#include <cmath>

#include "render/camera.h"
#include "show/timeline.h"
#include "show/show_state.h"
#include "tests/show/timeline_fixture.h"

namespace {

class ClockTest : public TimelineTest {
protected:
    // Something only the base-state reset undoes.
    void Disturb() {
        glEnable(GL_BLEND);
        Camera.fieldOfView = 45.0f;
    }
    bool WasReset() const { return !glIsEnabled(GL_BLEND) && Camera.fieldOfView == 100.0f; }
};

}  // namespace

TEST_F(ClockTest, FirstFrameStartsTheClockAndSetsTheBaseState) {
    Disturb();
    AdvanceShowClock(123456);
    EXPECT_TRUE(WasReset());
    EXPECT_FALSE(Show.TunnelStatePending);
    EXPECT_EQ(Show.FrameDelta, 0.0);
    EXPECT_EQ(Show.ShowElapsed, 0.0);
    EXPECT_DOUBLE_EQ(Show.ShowNow, 123.456);

    AdvanceShowClock(123476);
    EXPECT_DOUBLE_EQ(Show.FrameDelta, 0.02);
    EXPECT_DOUBLE_EQ(Show.ShowElapsed, 0.02);
    EXPECT_DOUBLE_EQ(Show.ShowNow, 123.476);
}

TEST_F(ClockTest, OnlyAGapOfMoreThanOneSecondResetsTheBaseState) {
    const std::uint32_t start = 4000000;
    AdvanceShowClock(start);
    Disturb();
    AdvanceShowClock(start + 1000);
    EXPECT_EQ(Show.FrameDelta, 1.0);
    EXPECT_FALSE(WasReset());
    AdvanceShowClock(start + 2001);
    EXPECT_TRUE(WasReset());
    Disturb();
    AdvanceShowClock(start + 2021);
    EXPECT_FALSE(WasReset());
}

TEST_F(ClockTest, DeltasAndElapsedTimeStayRightWhereTheTickCountWraps) {
    const std::uint32_t start = 0xFFFFFFFFu - 1999u;  // two seconds before the wrap
    AdvanceShowClock(start);
    Disturb();
    const double startNow = Show.ShowNow;
    std::uint32_t ticks = start;
    for (int frame = 1; frame <= 200; ++frame) {
        ticks += 20;  // wraps on frame 100
        AdvanceShowClock(ticks);
        ASSERT_NEAR(Show.FrameDelta, 0.02, 1e-12) << "frame " << frame;
        ASSERT_NEAR(Show.ShowElapsed, frame * 0.02, 1e-9) << "frame " << frame;
        // The tunnel runs on this one: it goes on across the wrap instead of jumping back.
        ASSERT_NEAR(Show.ShowNow - startNow, frame * 0.02, 1e-6) << "frame " << frame;
    }
    EXPECT_FALSE(WasReset());
}

TEST_F(ClockTest, IntroPulsesOnElapsedTimeAcrossTheWrapAndAgainAfterTwoPiSeconds) {
    // The picture's alpha is sin(elapsed), clamped: watch the middle pixel blend magenta into white.
    const std::uint32_t start = 0xFFFFFFFFu - 1999u;
    auto greenAt = [&](std::uint32_t ticks) {
        RunFrame(0, 10, ticks);
        return static_cast<int>(gl.PixelAt(320, 240) >> 16 & 0xFF);
    };
    greenAt(start);
    EXPECT_EQ(gl.PixelAt(320, 240), 0x000000FFu);  // the first frame is cleared black; white from the next
    const int values[] = {greenAt(start + 500), greenAt(start + 1570), greenAt(start + 2500), greenAt(start + 4000)};
    EXPECT_NEAR(values[0], 255 * (1 - std::sin(0.5)), 2);
    EXPECT_NEAR(values[1], 0, 2);  // fully in at pi/2 seconds, after the wrap
    EXPECT_NEAR(values[2], 255 * (1 - std::sin(2.5)), 2);
    EXPECT_EQ(values[3], 255);  // between pi and 2 pi: invisible
    // The second pulse, 2 pi seconds (6283 ms) after the first: the same values again.
    const int second[] = {greenAt(start + 6283 + 500), greenAt(start + 6283 + 1570), greenAt(start + 6283 + 4000)};
    EXPECT_NEAR(second[0], values[0], 2);
    EXPECT_NEAR(second[1], 0, 2);
    EXPECT_EQ(second[2], 255);
}
