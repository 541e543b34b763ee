// The window procedure: sizes with and without a context, the Esc character and others, and WM_DESTROY's steps.
#include <GL/osmesa.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/app.h"
#include "mesh/generators.h"
#include "mesh/mesh.h"
#include "platform/offline/offline.h"
#include "platform/win32_core.h"
#include "tests/support/shell_fixture.h"

namespace {

LPARAM SizeParam(int width, int height) {
    return static_cast<LPARAM>((static_cast<std::uint32_t>(height) << 16) | static_cast<std::uint32_t>(width));
}

std::array<GLint, 4> Viewport() {
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    return viewport;
}

// The window is gone, its timer stopped, no GL context is current and the loop's next message is quit(0).
void ExpectWindowTornDown() {
    EXPECT_EQ(MainWindow(), nullptr);
    EXPECT_FALSE(ThreadQueue().NextTimerDue().has_value());
    EXPECT_EQ(OSMesaGetCurrentContext(), nullptr);
    MSG message;
    ASSERT_TRUE(ThreadQueue().Take(backend::ClockMs(), &message));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 0u);
}

}  // namespace

struct SizeCase {
    int width;
    int height;
};

class WindowSizeTest : public ShellTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(WindowSizeTest, WithAContextRecordsTheSizeAndSetsTheViewport) {
    const SizeCase size = GetParam();
    EXPECT_EQ(MainWindowProc(window, WM_SIZE, 0, SizeParam(size.width, size.height)), 0);
    EXPECT_EQ(WindowWidth, size.width);
    EXPECT_EQ(WindowHeight, size.height);
    // GL clamps the viewport to its largest size; the recorded size is the one the message gave.
    GLint largest[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largest);
    EXPECT_EQ(Viewport(), (std::array<GLint, 4>{0, 0, std::min(size.width, largest[0]),
                                                std::min(size.height, largest[1])}));
}

TEST_P(WindowSizeTest, WithoutAContextChangesNothing) {
    const std::array<GLint, 4> before = Viewport();
    HGLRC context = GLContext;
    GLContext = nullptr;
    MainWindowProc(window, WM_SIZE, 0, SizeParam(GetParam().width, GetParam().height));
    GLContext = context;
    EXPECT_EQ(WindowWidth, 640);
    EXPECT_EQ(WindowHeight, 480);
    EXPECT_EQ(Viewport(), before);
}

// Minimised (0 by 0), a larger window, and sizes whose high bits would read as negative if taken signed.
INSTANTIATE_TEST_SUITE_P(Sizes, WindowSizeTest,
                         ::testing::Values(SizeCase{0, 0}, SizeCase{1024, 768}, SizeCase{33000, 1},
                                           SizeCase{1, 40000}));

TEST_F(ShellTest, EscapeCharacterShutsDownAndDestroysTheWindow) {
    std::vector<std::string> events;
    offline::Settings settings;
    settings.eventSink = [&events](const char* event) { events.push_back(event); };
    offline::Configure(settings);
    DesktopWidth = offline::DesktopWidth;
    DesktopHeight = offline::DesktopHeight;
    SetDisplayMode(640, 480, 32, CDS_FULLSCREEN);
    Fullscreen = true;
    PlayFixtureSong();
    events.clear();
    EXPECT_EQ(MainWindowProc(window, WM_CHAR, 27, 0), 0);
    // The show's own shutdown runs before the window goes: the music stops first, and the display mode is left
    // by the shutdown itself, not only by the window's destruction.
    EXPECT_EQ(events, (std::vector<std::string>{"sound closed", "display mode changed", "window closed"}));
    EXPECT_FALSE(VirtualDisplayMode().has_value());
    ExpectWindowTornDown();
}

TEST_F(ShellTest, OtherCharactersDoNothing) {
    for (WPARAM character : {WPARAM{'a'}, WPARAM{'q'}, WPARAM{13}, WPARAM{32}, WPARAM{0}, WPARAM{27 + 256}}) {
        EXPECT_EQ(MainWindowProc(window, WM_CHAR, character, 0), 0) << character;
        EXPECT_EQ(MainWindow(), window) << character;
        EXPECT_EQ(OSMesaGetCurrentContext() != nullptr, true) << character;
        MSG message;
        EXPECT_FALSE(ThreadQueue().Take(0, &message)) << character;
    }
}

TEST_F(ShellTest, DestroyResetsTheDisplayReleasesTheContextStopsTheTimerAndQuits) {
    // The window closed through the system: WM_DESTROY alone, in fullscreen as well as windowed. The show's own
    // shutdown does not run: the sound plays on and the meshes keep their arrays until the process ends.
    std::vector<std::string> events;
    offline::Settings settings;
    settings.eventSink = [&events](const char* event) { events.push_back(event); };
    offline::Configure(settings);
    SetDisplayMode(640, 480, 32, CDS_FULLSCREEN);
    ASSERT_TRUE(VirtualDisplayMode().has_value());
    PlayFixtureSong();
    Mesh cube(Mesh::Quads, 0, 0);
    BuildCube(&cube, 10.0f);
    CubeMesh = &cube;
    events.clear();
    EXPECT_EQ(SendToWindow(window, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"display mode changed", "window closed"}));
    EXPECT_NE(cube.vertices, nullptr);
    EXPECT_FALSE(VirtualDisplayMode().has_value());
    EXPECT_EQ(GetDeviceCaps(GetDC(nullptr), HORZRES), 1024);
    ExpectWindowTornDown();
    cube.Release();
}

TEST_F(ShellTest, TimerTicksInvalidateAndPaintsDrawOnlyWithAContext) {
    const std::uint64_t presented = offline::FramesPresented();
    EXPECT_EQ(MainWindowProc(window, WM_TIMER, 1, 0), 0);
    EXPECT_TRUE(ThreadQueue().IsInvalid(window));
    HGLRC context = GLContext;
    GLContext = nullptr;
    MainWindowProc(window, WM_PAINT, 0, 0);  // default processing validates without drawing
    GLContext = context;
    EXPECT_FALSE(ThreadQueue().IsInvalid(window));
    EXPECT_EQ(offline::FramesPresented(), presented);

    // Before start-up has finished, a paint presents a frame cleared to the clear colour, without the show.
    bool allClear = false;
    offline::Settings settings;
    settings.frameSink = [&allClear](const offline::Frame& frame) {
        const std::uint8_t* end = frame.pixels + std::size_t{4} * frame.width * frame.height;
        allClear = std::all_of(frame.pixels, end, [](std::uint8_t byte) { return byte == 0; });
    };
    offline::Configure(settings);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 0);
    MainWindowProc(window, WM_TIMER, 1, 0);
    EXPECT_EQ(MainWindowProc(window, WM_PAINT, 0, 0), 0);
    EXPECT_FALSE(ThreadQueue().IsInvalid(window));
    EXPECT_EQ(offline::FramesPresented(), presented + 1);
    EXPECT_TRUE(allClear);
}
