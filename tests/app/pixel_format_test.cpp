// A pixel format or GL context that cannot be had ends the show with a message and exit code 1, and the
// display is the desktop's.
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include <gtest/gtest.h>

#include "platform/offline/offline.h"

namespace {

// One failure case: the name used for the test's name, the setup step to make fail and the message
// the show must print, written as a regular expression with its dots escaped.
struct GLSetupFailure {
    const char* name;
    // Pointer to one bool switch in offline::FailureSwitches; the child sets it with
    // settings.failures.*failingStep = true, so only that step fails.
    bool offline::FailureSwitches::*failingStep;
    const char* message;
};

// gtest calls this to print a parameter in its output, so a failing case is shown by its name
// alone.
void PrintTo(const GLSetupFailure& failure, std::ostream* out) { *out << failure.name; }

class GLSetupFailureTest : public ::testing::TestWithParam<GLSetupFailure> {};

}  // namespace

TEST_P(GLSetupFailureTest, ShowsTheMessageLeavesTheDisplayAsItWasAndExitsOne) {
    // In the threadsafe style the child runs the test again from its start rather than going on
    // from a forked copy.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const GLSetupFailure failure = GetParam();
    // IDYES is labelled fullscreen and IDNO windowed; both answers must give the same message,
    // exit code and 1024x768 display.
    for (const int answer : {IDYES, IDNO}) {
        // The child prints the display size after RunShow returns, so the expected stderr also
        // checks the mode left behind; then it exits with the show's own code.
        EXPECT_EXIT(
            {
                offline::Settings settings;
                settings.answers = {answer};
                settings.failures.*failure.failingStep = true;
                offline::Configure(settings);
                const int code = offline::RunShow();
                HDC screen = GetDC(nullptr);
                std::fprintf(stderr, "display %dx%d\n", GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, VERTRES));
                std::exit(code);
            },
            ::testing::ExitedWithCode(1),
            std::string("\\[OpenGL application error\\] ") + failure.message + " -> OK\ndisplay 1024x768\n")
            << (answer == IDYES ? "fullscreen" : "windowed");
    }
}

// The generator returns the case's name, so each instance is named after its step, as in
// Failures/GLSetupFailureTest.ShowsTheMessageLeavesTheDisplayAsItWasAndExitsOne/MakeCurrent.
INSTANTIATE_TEST_SUITE_P(
    Failures, GLSetupFailureTest,
    ::testing::Values(
        GLSetupFailure{"ChoosePixelFormat", &offline::FailureSwitches::choosePixelFormat,
                       "Failed to find acceptable pixel format\\."},
        GLSetupFailure{"SetPixelFormat", &offline::FailureSwitches::setPixelFormat, "Failed to set pixel format\\."},
        GLSetupFailure{"CreateContext", &offline::FailureSwitches::createContext,
                       "Failed to create the OpenGL rendering context\\."},
        GLSetupFailure{"MakeCurrent", &offline::FailureSwitches::makeCurrent,
                       "Failed to make the OpenGL rendering context current\\."}),
    [](const ::testing::TestParamInfo<GLSetupFailure>& info) { return std::string(info.param.name); });
