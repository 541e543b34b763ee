// The show's picture on a screen of another shape: as large as fits, its shape kept, centred.
#include "platform/screen_fit.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenFit, ThePictureFillsTheScreenKeepingItsShapeBetweenBlackBars) {
    const struct {
        int screenWidth, screenHeight;
        ScreenRect fit;
    } screens[] = {
        {1280, 800, {107, 0, 1066, 800}},   // wider: bars left and right
        {1024, 768, {0, 0, 1024, 768}},     // the same shape: no bars
        {640, 480, {0, 0, 640, 480}},       // the same size
        {800, 1280, {0, 340, 800, 600}},    // taller: bars above and below
        {1920, 1080, {240, 0, 1440, 1080}},
        {0, 0, {0, 0, 0, 0}},
    };
    for (const auto& s : screens) {
        const ScreenRect fit = FitKeepingShape(640, 480, s.screenWidth, s.screenHeight);
        EXPECT_EQ(fit.x, s.fit.x) << s.screenWidth << "x" << s.screenHeight;
        EXPECT_EQ(fit.y, s.fit.y) << s.screenWidth << "x" << s.screenHeight;
        EXPECT_EQ(fit.width, s.fit.width) << s.screenWidth << "x" << s.screenHeight;
        EXPECT_EQ(fit.height, s.fit.height) << s.screenWidth << "x" << s.screenHeight;
    }
}

}  // namespace
