// The shared Win32 calls over a scripted backend: the message loop's order, waits, key translation, the
// window's life and the virtual display mode.
#include "platform/win32_core.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/scripted_backend.h"

namespace {

// One message as the window procedure saw it; lParam is not kept because no test checks it.
struct Received {
    UINT message;
    WPARAM wParam;
};
// Global so that the plain-function window procedure can reach it. Each test that counts messages
// clears it just before the call it checks, so the messages sent during creation are not counted.
std::vector<Received> Log;

// Every message is logged before default handling runs. Messages that DefWindowProcA sends on in
// turn, such as WM_DESTROY while it handles WM_CLOSE, are therefore logged after the one that
// caused them.
LRESULT RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Log.push_back(Received{message, wParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

class Win32Core : public ::testing::Test {
protected:
    void SetUp() override {
        // The backend is reset first, so the clock, the recorded waits, the display-mode count and
        // the cursor state start fresh for every test.
        scripted::Reset();
        Log.clear();
        WNDCLASSA windowClass;
        // Zeroed so that every field the test does not set is null or zero.
        std::memset(&windowClass, 0, sizeof windowClass);
        windowClass.lpfnWndProc = RecordingProcedure;
        windowClass.lpszClassName = "Test";
        RegisterClassA(&windowClass);
        window = CreateWindowExA(0, "Test", "test", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        // After the closing test the window is already destroyed, so there this call returns
        // FALSE.
        DestroyWindow(window);
        MSG message;
        // Takes messages until Take reports none, so nothing a test left queued reaches the next
        // test. The limit is 2^63 - 1, the largest value a signed 64-bit count holds.
        while (ThreadQueue().Take(~std::uint64_t{0} >> 1, &message)) {
        }
        // A null mode leaves any virtual display mode that a test set.
        ChangeDisplaySettingsA(nullptr, 0);
    }

    HWND window = nullptr;
};

TEST_F(Win32Core, EscapeTranslatesIntoCharacter27QueuedNext) {
    // This queues a pending paint before the key. The WM_CHAR posted by translation must still
    // come out first, because WM_PAINT is only produced when nothing else is queued.
    InvalidateRect(window, nullptr, FALSE);
    MSG key{};
    key.hwnd = window;
    key.message = WM_KEYDOWN;
    key.wParam = VK_ESCAPE;
    EXPECT_TRUE(TranslateMessage(&key));
    MSG next{};
    ASSERT_TRUE(GetMessageA(&next, nullptr, 0, 0));
    EXPECT_EQ(next.message, static_cast<UINT>(WM_CHAR));
    // 27 is the character code of Escape.
    EXPECT_EQ(next.wParam, 27u);
    EXPECT_EQ(next.hwnd, window);
}

TEST_F(Win32Core, KeysTranslateAsWindowsDoes) {
    // With no shift held, a letter key gives its lowercase character, and digits, Enter (0x0D) and
    // space (0x20) give their own codes. F1 and the left arrow give no character.
    const struct {
        WPARAM key;
        WPARAM character;  // 0: no character
    } keys[] = {{'A', 'a'}, {'7', '7'}, {0x0D, 0x0D}, {0x20, 0x20}, {0x70 /* F1 */, 0}, {0x25 /* left */, 0}};
    for (const auto& k : keys) {
        MSG key{};
        key.hwnd = window;
        key.message = WM_KEYDOWN;
        key.wParam = k.key;
        EXPECT_EQ(TranslateMessage(&key), k.character ? TRUE : FALSE) << k.key;
        MSG next{};
        // A zero limit checks the queue without waiting, so it finds exactly the character that
        // was posted, or nothing.
        const bool queued = ThreadQueue().Take(0, &next);
        EXPECT_EQ(queued, k.character != 0) << k.key;
        if (queued) {
            EXPECT_EQ(next.wParam, k.character) << k.key;
        }
    }
    MSG keyUp{};
    keyUp.hwnd = window;
    keyUp.message = WM_KEYUP;
    keyUp.wParam = VK_ESCAPE;
    // Only key-down messages translate.
    EXPECT_FALSE(TranslateMessage(&keyUp));
}

TEST_F(Win32Core, GetMessageWaitsUntilTheTimerIsDueAndNoLonger) {
    // A 20 ms timer set at clock 1000 is due at 1020. With nothing queued, GetMessageA must make
    // one wait up to exactly 1020 and move the clock there, neither sooner nor later.
    scripted::Current().clockMs = 1000;
    ASSERT_EQ(SetTimer(window, 1, 20, nullptr), 1u);
    MSG message{};
    ASSERT_TRUE(GetMessageA(&message, nullptr, 0, 0));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(scripted::Current().clockMs, 1020u);
    ASSERT_EQ(scripted::Current().waits.size(), 1u);
    EXPECT_EQ(scripted::Current().waits[0], std::optional<std::uint64_t>(1020));
}

TEST_F(Win32Core, ClosingDestroysTheWindowSynchronouslyAndDropsItsMessages) {
    // One of each kind is queued (a timer, a pending paint and a posted character), so the test
    // shows that destruction drops all three.
    SetTimer(window, 1, 20, nullptr);
    InvalidateRect(window, nullptr, FALSE);
    ThreadQueue().Post(window, WM_CHAR, 'x', 0);
    Log.clear();
    // WM_CLOSE reaches the procedure directly, and its default handling destroys the window within
    // this same call. Hence exactly two messages are logged, in this order.
    SendToWindow(window, WM_CLOSE, 0, 0);
    ASSERT_EQ(Log.size(), 2u);
    EXPECT_EQ(Log[0].message, static_cast<UINT>(WM_CLOSE));
    EXPECT_EQ(Log[1].message, static_cast<UINT>(WM_DESTROY));
    EXPECT_EQ(MainWindow(), nullptr);
    EXPECT_EQ(ThreadQueue().NextTimerDue(), std::nullopt);
    MSG message{};
    EXPECT_FALSE(ThreadQueue().Take(1000, &message));
    // The handle is dead, so a second destruction fails.
    EXPECT_FALSE(DestroyWindow(window));
}

TEST_F(Win32Core, ShowingSendsTheClientSizeAndInvalidates) {
    Log.clear();
    // FALSE is the previous visibility, since the window was created without WS_VISIBLE. WM_SIZE
    // is sent at once, while the paint only becomes pending until UpdateWindow sends it.
    EXPECT_FALSE(ShowWindow(window, SW_SHOWDEFAULT));
    ASSERT_EQ(Log.size(), 1u);
    EXPECT_EQ(Log[0].message, static_cast<UINT>(WM_SIZE));
    EXPECT_TRUE(ThreadQueue().IsInvalid(window));
    UpdateWindow(window);
    EXPECT_EQ(Log.back().message, static_cast<UINT>(WM_PAINT));
    EXPECT_FALSE(ThreadQueue().IsInvalid(window));
}

TEST_F(Win32Core, TheVirtualDisplayModeIsWhatTheShowSeesUntilItIsLeft) {
    DEVMODEA mode;
    std::memset(&mode, 0, sizeof mode);
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmPelsWidth = 640;
    mode.dmPelsHeight = 480;
    mode.dmBitsPerPel = 32;
    HDC screen = GetDC(nullptr);
    // While the mode is set, the screen DC reports the mode's size rather than the desktop's, and
    // the backend counts one real change.
    ASSERT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 640);
    EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 480);
    EXPECT_EQ(scripted::Current().displayModeChanges, 1);

    // Asking for the desktop's own size, at any depth, is the way back; so is no mode at all.
    mode.dmPelsWidth = 1280;
    mode.dmPelsHeight = 800;
    mode.dmBitsPerPel = 16;
    // Flag 0 and another depth still lead back, because the size matches the desktop's. Leaving
    // the mode counts as the second change.
    ChangeDisplaySettingsA(&mode, 0);
    EXPECT_FALSE(VirtualDisplayMode().has_value());
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1280);
    EXPECT_EQ(scripted::Current().displayModeChanges, 2);
    // Already at the desktop mode, a null mode changes nothing, so the count stays at 2.
    ChangeDisplaySettingsA(nullptr, 0);
    EXPECT_EQ(scripted::Current().displayModeChanges, 2);
}

TEST_F(Win32Core, TheCursorShowsWhileItsCountIsNotNegative) {
    // The display count starts at 0. Hiding takes it to -1 and hides the cursor; showing brings it
    // back to 0, which shows it again.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(scripted::Current().cursorVisible, std::optional<bool>(false));
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_EQ(scripted::Current().cursorVisible, std::optional<bool>(true));
}

}  // namespace
