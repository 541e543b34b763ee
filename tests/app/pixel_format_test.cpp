// A pixel format that cannot be chosen or set ends the show with exit code 0, and the display is the desktop's.
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/offline/offline.h"

namespace {

struct PixelFormatFailure {
    const char* name;
    bool failChoose;
    const char* message;
};

class PixelFormatFailureTest : public ::testing::TestWithParam<PixelFormatFailure> {};

}  // namespace

TEST_P(PixelFormatFailureTest, ShowsTheMessageAndLeavesTheDisplayAsItWas) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const PixelFormatFailure failure = GetParam();
    for (const int answer : {IDYES, IDNO}) {
        EXPECT_EXIT(
            {
                offline::Settings settings;
                settings.answers = {answer};
                settings.failChoosePixelFormat = failure.failChoose;
                settings.failSetPixelFormat = !failure.failChoose;
                offline::Configure(settings);
                const int code = offline::RunShow();
                HDC screen = GetDC(nullptr);
                std::fprintf(stderr, "display %dx%d\n", GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, VERTRES));
                std::exit(code);
            },
            ::testing::ExitedWithCode(0),
            std::string("\\[OpenGL application error\\] ") + failure.message + " -> OK\ndisplay 1024x768\n")
            << (answer == IDYES ? "fullscreen" : "windowed");
    }
}

INSTANTIATE_TEST_SUITE_P(Failures, PixelFormatFailureTest,
                         ::testing::Values(PixelFormatFailure{"Choose", true, "Failed to find acceptable pixel format\\."},
                                           PixelFormatFailure{"Set", false, "Failed to set pixel format\\."}),
                         [](const ::testing::TestParamInfo<PixelFormatFailure>& info) {
                             return std::string(info.param.name);
                         });
