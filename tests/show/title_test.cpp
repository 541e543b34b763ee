// The title scene: which rows are beats, the white flash on a beat, and the six-beat picture pattern.
#include <gtest/gtest.h>

#include "show/show_state.h"
#include "tests/support/gl_state.h"
#include "tests/show/timeline_fixture.h"

namespace {

class TitleTest : public TimelineTest {
protected:
    std::uint32_t ticks = 1000000;

    // A title frame 20 ms after the last; true when it came out all white (a beat).
    bool TitleFrame(int order, int row) {
        RunFrame(order, row, ticks += 20);
        return AllWhite();
    }

    // The pictures on screen, at the centres of the top, centre and bottom rectangles.
    void ExpectPictures(bool top, bool centre, bool bottom, int beats) {
        EXPECT_EQ(gl.PixelAt(320, 84) == LogoColour, top) << "after " << beats << " beats";
        EXPECT_EQ(gl.PixelAt(320, 240) == CentreColour, centre) << "after " << beats << " beats";
        EXPECT_EQ(gl.PixelAt(320, 456) == StripColour, bottom) << "after " << beats << " beats";
    }
};

}  // namespace

TEST_F(TitleTest, BeatsFallOnQualifyingRowsOncePerRow) {
    Show.FadeLevel = -1.0f;  // the opening flash long gone: the pictures stand on black
    const struct {
        int order, row;
        bool beat;
    } frames[] = {
        {1, 0, false},  // the last beat row starts at 0: no beat at the start
        {1, 0, false}, {1, 1, false}, {1, 4, true},
        {1, 4, false}, {1, 4, false},  // a row held for several frames gives one beat
        {1, 5, false}, {1, 26, false}, {1, 27, true}, {1, 28, true}, {1, 29, false}, {1, 30, true},
        {1, 55, false}, {1, 56, true}, {1, 57, true}, {1, 58, false}, {1, 59, true}, {1, 60, true},
        {1, 61, false}, {1, 62, true}, {1, 63, false},
        {2, 0, true},  // row 0 of the next order is a beat again
        {2, 0, false}, {2, 2, false}, {2, 4, true},
    };
    for (const auto& f : frames) {
        EXPECT_EQ(TitleFrame(f.order, f.row), f.beat) << "order " << f.order << " row " << f.row;
        if (!f.beat) {
            EXPECT_GT(CountPixels(gl, Black), 0) << "order " << f.order << " row " << f.row;
        }
    }
}

TEST_F(TitleTest, EachBeatChangesOnePictureAndThePatternRepeatsAfterSix) {
    Show.FadeLevel = -1.0f;
    const bool pattern[7][3] = {
        {true, false, true},  {false, false, true}, {false, true, true}, {false, true, false},
        {true, true, false},  {true, false, false}, {true, false, true},
    };
    int row = 1;
    TitleFrame(1, row);
    ExpectPictures(pattern[0][0], pattern[0][1], pattern[0][2], 0);
    for (int beats = 1; beats <= 6; ++beats) {
        row += 3;  // 4, 8, 12, ...
        EXPECT_TRUE(TitleFrame(1, row));
        TitleFrame(1, ++row);  // the next frame shows the new pictures
        ExpectPictures(pattern[beats][0], pattern[beats][1], pattern[beats][2], beats);
    }
}
