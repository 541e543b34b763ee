// The offline backend's controls: the virtual clock's start, scripted input, and where frames and sound go.
//
// The offline backend runs the show with nobody watching, for the tests and muzu-capture: a virtual clock that
// jumps to the end of each wait, GL drawn off-screen, sound rendered in step with the clock. Depends on
// OSMesa (GL 1.1 in memory) and GLU. Limits: no screen and no real input (Esc and closing the window are
// scripted, message boxes answered from a list), one desktop of 1024 by 768. Tests and the capture tool set these
// controls before running the show; the show itself never sees them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/show_timing.h"
#include "platform/win32.h"

namespace offline {

// What GetTickCount reports when the show starts, unless set otherwise: the same on every run.
constexpr DWORD DefaultStartTicks = 1000000;

// The desktop this backend reports: 1024 by 768 at 32 bits per pixel.
constexpr int DesktopWidth = 1024;
constexpr int DesktopHeight = 768;
constexpr int DesktopBitsPerPixel = 32;

// One presented frame, valid only during the sink's call.
struct Frame {
    std::uint64_t index;        // frames presented before this one
    std::uint64_t showTimeMs;   // virtual time since the show started
    DWORD tickCount;            // what GetTickCount reports at this frame
    int width;
    int height;
    const std::uint8_t* pixels;  // RGBA, bottom row first, as GL stores it; null before Settings::picturesFrom

    // RGBA bytes of row y counted from the top.
    const std::uint8_t* TopRow(int y) const {
        return pixels + static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) * 4;
    }
};

// Receives each presented frame.
using FrameSink = std::function<void(const Frame&)>;
// Receives the sound that plays with each presented frame: 16-bit interleaved stereo at SoundMixRate.
using SoundSink = std::function<void(const std::int16_t* interleaved, std::size_t frames)>;

// Receives, as they happen, the steps of the sound's start ("sound opened", "song playing") and of the show's way
// out ("sound closed", "display mode changed", "window closed").
using EventSink = std::function<void(const char* event)>;

struct FrameSize {
    int width;
    int height;
};

// Steps of the GL setup made to fail, for tests of the show's failure paths; only tests set them.
struct FailureSwitches {
    bool choosePixelFormat = false;
    bool setPixelFormat = false;
    bool createContext = false;  // wglCreateContext
    bool makeCurrent = false;    // wglMakeCurrent with a context
};

struct Settings {
    DWORD startTicks = DefaultStartTicks;
    // The size of every presented frame. The show draws the largest area of its window's shape (4:3) centred
    // in it, told by WM_SIZE once its GL context is current, with black bars around. None: the window's size.
    std::optional<FrameSize> frameSize;
    // Frames presented before this one are drawn only for the show's state, which does not depend on their
    // size: at the smallest size of the picture's shape, and handed to the frame sink without pixels.
    std::uint64_t picturesFrom = 0;
    // Answers to message boxes in the order they are asked (IDYES, IDNO, IDOK); once used up, a yes/no
    // question gets No and any other box OK.
    std::vector<int> answers;
    // An Esc key press (WM_KEYDOWN of VK_ESCAPE) once this many frames have been presented since Configure.
    std::optional<std::uint64_t> escapeAfterFrames;
    // The window closed through the system (WM_CLOSE) once this many frames have been presented since Configure.
    std::optional<std::uint64_t> closeAfterFrames;
    FailureSwitches failures;
    FrameSink frameSink;
    SoundSink soundSink;
    EventSink eventSink;
    // Called each time the sound library asks where the sound is heard, before the answer: a test moves the sound
    // on there (MoveSoundOn) to place a row boundary between two of the show's calls.
    std::function<void()> heardQuery;
};

// Asks for the window to be closed through the system (WM_CLOSE) at the next message; safe in a signal handler.
void RequestClose();

// Replaces the settings and starts their script afresh; call before RunShow.
void Configure(Settings settings);

// The instance handle the show is started with.
HINSTANCE ShowInstance();

// Runs the show from its entry, as a process's main would, and returns its exit code. Inline, so that the
// caller's own object asks for WinMain and the show's library supplies it wherever it comes in the link.
inline int RunShow() {
    static char emptyCommandLine[] = "";
    return WinMain(ShowInstance(), nullptr, emptyCommandLine, SW_SHOWDEFAULT);
}

// The body of a test's child process: runs the show with these settings and ends the process with its exit
// code, reportAtExit (when given) running on the way out.
[[noreturn]] inline void RunShowAndExit(Settings settings, void (*reportAtExit)() = nullptr) {
    Configure(std::move(settings));
    if (reportAtExit) std::atexit(reportAtExit);
    std::exit(RunShow());
}

// Moves the sound heard on by this many milliseconds without moving the virtual clock, as a real output's sound
// moves on while a frame is drawn.
void MoveSoundOn(std::uint64_t ms);

std::uint64_t FramesPresented();
std::uint64_t ShowTimeMs();  // the virtual clock, from 0 at start
bool CursorVisible();
std::size_t ModulesHeld();  // loaded by SndLoadModule and not yet freed
// Whether the playing song has played to its end and started again.
bool SongRepeated();

}  // namespace offline
