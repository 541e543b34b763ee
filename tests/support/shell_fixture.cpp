// The shell tests' window: class, window, pixel format and context, made current; everything undone after.
#include "tests/support/shell_fixture.h"

#include <cstring>

#include "app/app.h"
#include "music/music_module.h"
#include "platform/offline/offline.h"
#include "platform/win32_core.h"

// MUZU_FIXTURE_DIR is a string macro set at build time; the fixture is fast.xm in that folder.
std::string FixtureSongPath() { return std::string(MUZU_FIXTURE_DIR) + "/fast.xm"; }

void ShellTest::SetUp() {
    // Offline settings go back to their defaults before anything is made, so an earlier test's
    // settings do not reach this window.
    offline::Configure(offline::Settings{});
    WNDCLASSA windowClass;
    std::memset(&windowClass, 0, sizeof windowClass);
    // CS_OWNDC gives the window one device context for its whole life, the one that GetDC returns
    // and that the pixel format and GL context are bound to.
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.lpszClassName = "OpenGL";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    window = CreateWindowExA(0, "OpenGL", " vorka muzu?", WS_POPUP | WS_OVERLAPPEDWINDOW, 0, 0, WindowWidth,
                             WindowHeight, nullptr, nullptr, offline::ShowInstance(), nullptr);
    ASSERT_NE(window, nullptr);
    WindowDC = GetDC(window);
    // SetupPixelFormat must return 1 for the DC; the context below is made only after that.
    ASSERT_EQ(SetupPixelFormat(WindowDC), 1);
    GLContext = wglCreateContext(WindowDC);
    ASSERT_NE(GLContext, nullptr);
    ASSERT_EQ(wglMakeCurrent(WindowDC, GLContext), TRUE);
}

void ShellTest::TearDown() {
    // A test's event recorder ends with its body: the tear-down's own events must not reach it.
    offline::Configure(offline::Settings{});
    if (MainWindow()) DestroyWindow(MainWindow());
    MSG message;
    // Drains every message left in the thread's queue at the current clock, so none reaches the
    // next test.
    while (ThreadQueue().Take(backend::ClockMs(), &message)) {
    }
    ResetShow();
    CloseSound();
    // Null settings put the display back to the mode stored in the registry, undoing any mode
    // change the test made.
    ChangeDisplaySettingsA(nullptr, 0);
}

// Asks the backend to wait until ms past its current clock; no messages are taken or dispatched.
void ShellTest::AdvanceClock(std::uint64_t ms) { backend::WaitForEvents(backend::ClockMs() + ms); }

void ShellTest::PlayFixtureSong() {
    InitSound();
    // A failed ASSERT returns from this function, so Play runs only on a loaded song.
    ASSERT_TRUE(Song.Load(FixtureSongPath().c_str()));
    Song.Play();
}
