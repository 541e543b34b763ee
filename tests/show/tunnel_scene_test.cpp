// The tunnel scene: the strobe and the jitter from order 5, the dancers' drawing order, and the tunnel's
// motion at small uptimes (the plain formulas) and after days of uptime (still smooth).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "music/song_clock.h"
#include "render/camera.h"
#include "show/cues.h"
#include "show/dancers.h"
#include "show/show_state.h"
#include "tests/support/gl_feedback.h"
#include "tests/support/gl_state.h"
#include "tests/show/timeline_fixture.h"

namespace {

class TunnelSceneTest : public TimelineTest {
protected:
    // Identity projection, model-view scaled by 0.05: world x and z map onto window x and depth.
    void SetScaledIdentity() {
        SetIdentityMatrices();
        glScalef(0.05f, 0.05f, 0.05f);
        glDisable(GL_CULL_FACE);
    }
    static float WorldX(const FeedbackPolygon& q) {
        float sum = 0;
        for (const FeedbackVertex& v : q) sum += v.x;
        return (sum / q.size() / 320.0f - 1.0f) / 0.05f;
    }
    static float WorldZ(const FeedbackPolygon& q) {
        float sum = 0;
        for (const FeedbackVertex& v : q) sum += v.z;
        return (2.0f * sum / q.size() - 1.0f) / 0.05f;
    }

    // The tunnel's spin as GL saw it: the angle of the farthest circle's corners, modulo one segment (18
    // degrees). Perspective keeps angles about the view axis, so window coordinates show it directly.
    double SpinModuloSegment(const std::vector<FeedbackPolygon>& polygons) {
        float farthest = 0;
        for (const FeedbackPolygon& p : polygons)
            for (const FeedbackVertex& v : p) farthest = std::max(farthest, v.z);
        double sinSum = 0, cosSum = 0;
        for (const FeedbackPolygon& p : polygons) {
            for (const FeedbackVertex& v : p) {
                if (v.z < farthest - 1e-7f) continue;
                const double angle = std::atan2(v.y / 240.0 - 1.0, (v.x / 320.0 - 1.0) * 4.0 / 3.0);
                // Averaged as a direction of period 18 degrees, so that 17.99 and 0.01 agree.
                const double phase = angle * 20.0;
                sinSum += std::sin(phase);
                cosSum += std::cos(phase);
            }
        }
        const double degrees = std::atan2(sinSum, cosSum) / 20.0 * 180.0 / M_PI;
        return degrees < 0 ? degrees + 18.0 : degrees;
    }
    static double DegreesApart(double a, double b) {
        const double d = std::fmod(std::fabs(a - b), 18.0);
        return std::min(d, 18.0 - d);
    }
};

}  // namespace

TEST_F(TunnelSceneTest, StrobeWhitensFramesWithAnOddTenthsDigitFromOrderFive) {
    const struct {
        int order;
        std::uint32_t ticks;
        bool white;
    } frames[] = {
        {5, 100350, true},   // 100.35 s: tenths digit 3
        {5, 100450, false},  // 4
        {5, 100999, true},   // 9
        {5, 101000, false},  // 0
        {4, 101350, false},  // order 4 has no strobe
    };
    for (const auto& f : frames) {
        RunFrame(f.order, 1, f.ticks);
        EXPECT_EQ(AllWhite(), f.white) << "order " << f.order << " at " << f.ticks << " ms";
    }
}

TEST_F(TunnelSceneTest, DancersJitterFromOrderFiveWithTheShowsGenerator) {
    Show.ShowNow = 1.0;
    SetScaledIdentity();
    const double ax = 2.5 * std::cos(1.0), az = -5 + 2 * std::sin(1.0);
    const double bx = 2.5 * std::cos(1.0 + 3.1415), bz = -5 + 2 * std::sin(1.0 + 3.1415);

    SongOrder = 4;
    std::vector<FeedbackPolygon> quads = AsQuads(CapturePolygons([] { DrawDancers(0.0f); }));
    ASSERT_EQ(quads.size(), 2u);
    // B is farther (smaller z) at this moment: drawn first.
    EXPECT_NEAR(WorldX(quads[0]), bx, 1e-3);
    EXPECT_NEAR(WorldZ(quads[0]), bz, 1e-3);
    EXPECT_NEAR(WorldX(quads[1]), ax, 1e-3);
    EXPECT_NEAR(WorldZ(quads[1]), az, 1e-3);
    EXPECT_EQ(Show.RandomState, 1u);

    // The generator's first four numbers from state 1 are 41, 18467, 6334 and 26500: offsets 0.41 and 0.67
    // to the x of A and B, then 0.34 and 0 to their z.
    SongOrder = 5;
    quads = AsQuads(CapturePolygons([] { DrawDancers(0.0f); }));
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_NEAR(WorldX(quads[0]), bx + 0.67, 1e-3);
    EXPECT_NEAR(WorldZ(quads[0]), bz, 1e-3);
    EXPECT_NEAR(WorldX(quads[1]), ax + 0.41, 1e-3);
    EXPECT_NEAR(WorldZ(quads[1]), az + 0.34, 1e-3);
    // The next four numbers: 19169, 15724, 11478, 29358.
    EXPECT_EQ(NextRandom(), 19169);
    EXPECT_EQ(NextRandom(), 15724);
}

TEST_F(TunnelSceneTest, FartherDancerFirstAndBFirstAtEqualDepth) {
    SetScaledIdentity();
    const struct {
        float az, bz;
        bool aFirst;
    } cases[] = {{-6, -4, true}, {-4, -6, false}, {-5, -5, false}};
    for (const auto& c : cases) {
        const std::vector<FeedbackPolygon> quads =
            AsQuads(CapturePolygons([&] { DrawDancerPair(-10.0f, c.az, 10.0f, c.bz); }));
        ASSERT_EQ(quads.size(), 2u);
        EXPECT_EQ(WorldX(quads[0]) < 0, c.aFirst) << "A at " << c.az << ", B at " << c.bz;
    }
}

TEST_F(TunnelSceneTest, BeatsFlipTheDancersFrame) {
    RunFrame(3, 3, 200000);
    EXPECT_EQ(Show.DancerFrame, 1);
    RunFrame(3, 4, 200020);
    EXPECT_EQ(Show.DancerFrame, 0);
    EXPECT_EQ(Show.LastBeatRow, 4);
    RunFrame(3, 4, 200040);
    EXPECT_EQ(Show.DancerFrame, 0);
}

TEST_F(TunnelSceneTest, SmallUptimesGetThePlainFormulas) {
    for (const std::uint32_t ticks : {100000u, 1234567u, 2300000u}) {
        const double now = ticks * 0.001;
        std::vector<FeedbackPolygon> polygons = CapturePolygons([&] { RunFrame(3, 1, ticks); });
        EXPECT_EQ(Camera.eye.z, static_cast<float>(-(TunnelSpeed * now))) << ticks;
        const double spin = std::fmod(static_cast<float>(now * 10.0), 18.0);
        EXPECT_LT(DegreesApart(SpinModuloSegment(polygons), spin), 0.01) << ticks;
    }
}

TEST_F(TunnelSceneTest, MotionStaysSmoothAfterThirtyDaysOfUptime) {
    // 10 units and 10 degrees per second: each 20 ms frame moves 0.2 units along -z and turns 0.2 degrees.
    // 30 days less 100 ms: the frames straddle a point where the reduced phase starts again from 0.
    const std::uint32_t start = 30u * 24 * 3600 * 1000 - 100;
    double lastZ = 0, lastSpin = 0;
    for (int frame = 0; frame < 12; ++frame) {
        const std::uint32_t ticks = start + 20u * frame;
        std::vector<FeedbackPolygon> polygons = CapturePolygons([&] { RunFrame(4, 1, ticks); });
        const double z = Camera.eye.z;
        const double spin = SpinModuloSegment(polygons);
        EXPECT_GE(z, -23040.0);
        // The rings sit on multiples of 20 whatever the reduction: compare the camera's z modulo 20.
        EXPECT_NEAR(std::fmod(std::fmod(z, 20.0) + 20.0, 20.0),
                    std::fmod(20.0 - std::fmod(ticks * 0.01, 20.0), 20.0), 0.01) << "frame " << frame;
        if (frame > 0) {
            const double step = std::fmod(std::fmod(lastZ - z, 20.0) + 20.0, 20.0);
            EXPECT_NEAR(step, 0.2, 0.005) << "frame " << frame;
            EXPECT_NEAR(DegreesApart(spin, lastSpin), 0.2, 0.01) << "frame " << frame;
        }
        lastZ = z;
        lastSpin = spin;
    }
}
