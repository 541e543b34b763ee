// The offline backend's own promises: scripted message boxes, and no endless wait when nothing can happen.
#include <cstring>

#include <gtest/gtest.h>

#include "platform/offline/offline.h"

// Every box takes the next scripted answer whatever its type. Once the three answers are used up,
// a Yes/No box gets No and an error box gets OK, and each box is printed as "[caption] text ->
// answer".
TEST(OfflineMessageBox, AnswersFromTheScriptInOrderThenTheSafeDefaults) {
    offline::Settings settings;
    settings.answers = {IDYES, IDNO, IDYES};
    offline::Configure(settings);
    ::testing::internal::CaptureStderr();
    const int answers[] = {
        MessageBoxA(nullptr, "first?", "^_^", MB_YESNO),
        MessageBoxA(nullptr, "second?", "^_^", MB_YESNO),
        MessageBoxA(nullptr, "broken", "some error", MB_ICONERROR),  // takes the script's next answer as it comes
        MessageBoxA(nullptr, "third?", "^_^", MB_YESNO),
        MessageBoxA(nullptr, "bad", "some error", MB_ICONERROR),
    };
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(answers[0], IDYES);
    EXPECT_EQ(answers[1], IDNO);
    EXPECT_EQ(answers[2], IDYES);
    EXPECT_EQ(answers[3], IDNO);
    EXPECT_EQ(answers[4], IDOK);
    EXPECT_EQ(printed,
              "[^_^] first? -> Yes\n[^_^] second? -> No\n[some error] broken -> Yes\n[^_^] third? -> No\n"
              "[some error] bad -> OK\n");
}

TEST(OfflineMessageLoop, WaitingWithNothingThatCouldEverArriveEndsTheProcess) {
    // The threadsafe style runs the child in a fresh copy of the test binary. The child exits with
    // code 2 and names the endless wait, because GetMessageA has no window and no scripted input
    // to wait for.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            offline::Configure(offline::Settings{});
            MSG message;
            GetMessageA(&message, nullptr, 0, 0);
        },
        ::testing::ExitedWithCode(2), "waits for input that never comes");
}
