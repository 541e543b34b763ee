// Message boxes where none can be shown: the text goes to standard error and the answer is the safe one.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/win32.h"

namespace {

TEST(LiveMessageBox, WithoutADisplayTheTextGoesToStandardErrorWithTheSafeAnswer) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const struct {
        UINT type;
        int answer;
        const char* shown;
    } boxes[] = {
        {MB_YESNO, IDNO, "^_^: fullscreen? [No]"},
        {MB_ICONERROR, IDOK, "^_^: fullscreen? [OK]"},
        {MB_OK, IDOK, "^_^: fullscreen? [OK]"},
    };
    for (const auto& box : boxes) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(MessageBoxA(nullptr, "fullscreen?", "^_^", box.type), box.answer) << box.type;
        EXPECT_NE(testing::internal::GetCapturedStderr().find(box.shown), std::string::npos) << box.type;
    }
}

}  // namespace
