// What the live backend's pieces share: the one native window and the monotonic clock.
//
// The live backend runs the show on Linux as people watch it: a real window and its input, real time, sound on
// the system's output. Depends on SDL2 (window, input, timer waits, message boxes, sound output), Xlib where
// SDL runs on X11 (a window destroyed by another program), and the system's libGL and libGLU. Limits: the
// display mode never changes; fullscreen is a window covering the screen with the show's frame scaled onto it.
#pragma once

#include <cstdint>

#include <SDL.h>

#include "platform/win32_core.h"

namespace live {

// The SDL window behind the show's window.
struct NativeWindow {
    HWND window = nullptr;
    SDL_Window* sdl = nullptr;
    // Created in the virtual display mode: it covers the screen, and the show draws into an off-screen
    // frame that each swap scales onto it, of the virtual mode's size or the screen's largest area of its shape.
    bool scaled = false;
    int frameWidth = 0;
    int frameHeight = 0;
};

// The native record of a window the show created, or nullptr.
NativeWindow* NativeOf(HWND window);

// A quit request (SIGINT, SIGTERM) that SDL did not see: the window gets WM_CLOSE once it exists.
void RequestClose();

// Milliseconds of the system's monotonic clock: the mixer's steady clock (MonotonicUs, sound_mixer.h).
std::uint64_t MonotonicMs();

}  // namespace live
