// FadeLevel through the scenes: the title's fading flash, the tunnel's fog fade-in, the caption's flash.
#include <gtest/gtest.h>

#include "show/show_state.h"
#include "tests/support/gl_state.h"
#include "tests/show/timeline_fixture.h"

namespace {

class FadeTest : public TimelineTest {
protected:
    std::uint32_t ticks = 5000000;
    void Frame(int order, int row, std::uint32_t step = 20) { RunFrame(order, row, ticks += step); }
    // Red of a pixel no picture covers: 255 times the white overlay's alpha over black.
    int BackgroundLevel() const { return static_cast<int>(gl.PixelAt(20, 300) >> 24); }
};

}  // namespace

TEST_F(FadeTest, TitleFlashFadesOutAndGoesOnBelowZero) {
    RunFrame(1, 1, ticks);  // the first frame: a frame delta of 0
    EXPECT_EQ(BackgroundLevel(), 255);
    EXPECT_FLOAT_EQ(Show.FadeLevel, 1.0f);
    Frame(1, 1, 500);
    EXPECT_EQ(BackgroundLevel(), 255);  // drawn at 1.0, then lowered
    EXPECT_FLOAT_EQ(Show.FadeLevel, 0.5f);
    Frame(1, 2, 250);
    EXPECT_NEAR(BackgroundLevel(), 128, 2);
    EXPECT_FLOAT_EQ(Show.FadeLevel, 0.25f);
    Frame(1, 3, 1000);
    Frame(1, 5, 1000);
    EXPECT_FLOAT_EQ(Show.FadeLevel, -1.75f);
    EXPECT_EQ(BackgroundLevel(), 0);  // below zero: pictures on black
    EXPECT_TRUE(Show.FadeIsOverlay);
}

TEST_F(FadeTest, TunnelFogFadesInAndSettlesJustAbove80) {
    Frame(1, 1);
    Frame(3, 0);
    EXPECT_FALSE(Show.FadeIsOverlay);
    EXPECT_FLOAT_EQ(Show.FadeLevel, 0.8f);  // set to 0, then 40 per second
    GLfloat fogEnd = 0;
    glGetFloatv(GL_FOG_END, &fogEnd);
    EXPECT_FLOAT_EQ(fogEnd, 0.8f);

    Show.FadeLevel = 79.9f;
    Frame(3, 1);
    EXPECT_NEAR(Show.FadeLevel, 80.7f, 1e-4f);
    Frame(3, 2);
    Frame(3, 3);
    EXPECT_NEAR(Show.FadeLevel, 80.7f, 1e-4f);
}

TEST_F(FadeTest, TunnelFrameWithNoTimePassedIsAllBlack) {
    RunFrame(3, 1, ticks);  // the first frame: FadeLevel 0
    EXPECT_EQ(Show.FadeLevel, 0.0f);
    EXPECT_EQ(CountPixels(gl, Black), gl.Width() * gl.Height());
}

TEST_F(FadeTest, CaptionAfterTheTunnelFlashesAfresh) {
    Frame(6, 99);  // the first frame: the fog distance is 0
    Frame(7, 0);
    EXPECT_TRUE(Show.FadeIsOverlay);
    EXPECT_FLOAT_EQ(Show.FadeLevel, 0.98f);
    EXPECT_EQ(BackgroundLevel(), 255);
    Frame(7, 1, 480);
    EXPECT_FLOAT_EQ(Show.FadeLevel, 0.5f);
    EXPECT_NEAR(BackgroundLevel(), 250, 2);  // drawn at 0.98
}

TEST_F(FadeTest, CaptionWithoutATunnelFrameGoesOnFromTheTitlesLevel) {
    Frame(2, 99, 20);
    Frame(2, 99, 2000);
    Frame(2, 99, 1000);  // 1, then -1, then -2
    Frame(7, 0);
    EXPECT_TRUE(Show.FadeIsOverlay);
    EXPECT_NEAR(Show.FadeLevel, -2.02f, 1e-5f);
    EXPECT_EQ(BackgroundLevel(), 0);  // no fresh flash
}
