// Virtual fullscreen's frame size: the screen's own pixels on a hardware renderer, the mode's on a software one,
// and MUZU_FULLSCREEN_SIZE forcing either.
#include "platform/live/frame_size.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(FullscreenFrame, NativeOnHardwareScaledOnSoftwareUnlessTheSettingForcesEither) {
    const char* const llvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";
    const char* const hardware = "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)";
    const struct {
        const char* renderer;
        const char* setting;
        int screenWidth, screenHeight;
        live::FrameSize frame;
    } cases[] = {
        {hardware, nullptr, 1920, 1080, {1440, 1080}},  // the largest 4:3 area: bars left and right
        {hardware, "", 1280, 1024, {1280, 960}},        // bars above and below
        {hardware, "auto", 2560, 1440, {1920, 1440}},
        {nullptr, nullptr, 1920, 1080, {1440, 1080}},   // a renderer that gives no name is taken as hardware
        {llvmpipe, nullptr, 1920, 1080, {640, 480}},
        {"softpipe", "auto", 1920, 1080, {640, 480}},
        {"Software Rasterizer", nullptr, 1920, 1080, {640, 480}},
        {"GDI Generic", nullptr, 1920, 1080, {640, 480}},
        {llvmpipe, "native", 1280, 800, {1066, 800}},
        {hardware, "scaled", 1920, 1080, {640, 480}},
        {hardware, "native", 0, 0, {640, 480}},          // no screen size known: the mode's own
    };
    for (const auto& c : cases) {
        const live::FrameSize frame = live::ChooseFullscreenFrame(640, 480, c.screenWidth, c.screenHeight,
                                                                  c.renderer, c.setting);
        EXPECT_EQ(frame.width, c.frame.width) << (c.renderer ? c.renderer : "(none)") << ", "
                                              << (c.setting ? c.setting : "(unset)") << ", " << c.screenWidth;
        EXPECT_EQ(frame.height, c.frame.height) << (c.renderer ? c.renderer : "(none)") << ", "
                                                << (c.setting ? c.setting : "(unset)") << ", " << c.screenWidth;
    }
}

TEST(FullscreenFrame, AnUnknownSettingIsReportedAndTheRendererDecides) {
    ::testing::internal::CaptureStderr();
    const live::FrameSize frame = live::ChooseFullscreenFrame(640, 480, 1920, 1080, "llvmpipe", "big");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "muzu: MUZU_FULLSCREEN_SIZE=big is not native, scaled or auto; choosing by the renderer\n");
    EXPECT_EQ(frame.width, 640);
    EXPECT_EQ(frame.height, 480);
}

}  // namespace
