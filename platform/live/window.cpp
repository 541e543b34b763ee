// The show's window as an SDL window: styles mapped onto SDL's flags, the virtual display mode, the cursor.
#include <cstdio>

#include "platform/live/gl_attributes.h"
#include "platform/live/live.h"
#include "platform/live/window_loss.h"

namespace {

live::NativeWindow Current;

Uint32 FlagsForStyle(DWORD style) {
    Uint32 flags = 0;
    if ((style & WS_CAPTION) != WS_CAPTION) flags |= SDL_WINDOW_BORDERLESS;
    if (style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
    if (style & WS_MAXIMIZE) flags |= SDL_WINDOW_MAXIMIZED;
    return flags;
}

}  // namespace

live::NativeWindow* live::NativeOf(HWND window) {
    return (window && Current.window == window && Current.sdl) ? &Current : nullptr;
}

namespace backend {

void OpenWindow(HWND window) {
    live::ChooseGLAttributes();
    const Uint32 hidden = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    const auto virtualMode = VirtualDisplayMode();
    SDL_Window* sdl = nullptr;
    if (virtualMode) {
        // Created at the screen's size and place directly: without a window manager SDL's fullscreen flags
        // report a size that the X window does not have.
        SDL_Rect screen{0, 0, virtualMode->width, virtualMode->height};
        SDL_GetDisplayBounds(0, &screen);
        sdl = SDL_CreateWindow(window->title.c_str(), screen.x, screen.y, screen.w, screen.h,
                               hidden | SDL_WINDOW_BORDERLESS);
        window->clientWidth = virtualMode->width;
        window->clientHeight = virtualMode->height;
    } else {
        sdl = SDL_CreateWindow(window->title.c_str(), window->position.x, window->position.y,
                               window->clientWidth, window->clientHeight, hidden | FlagsForStyle(window->style));
    }
    if (!sdl) {
        std::fprintf(stderr, "muzu: cannot create the window: %s\n", SDL_GetError());
        return;
    }
    Current = live::NativeWindow{window, sdl, virtualMode.has_value(), window->clientWidth, window->clientHeight};
    live::WatchForLoss(sdl);
}

void ShowNativeWindow(HWND window) {
    live::NativeWindow* native = live::NativeOf(window);
    if (!native) return;
    SDL_ShowWindow(native->sdl);
    if (!native->scaled) SDL_GetWindowSize(native->sdl, &window->clientWidth, &window->clientHeight);
}

// Hidden, never destroyed: SDL wakes its waiting event loop with an event sent to the window over a second
// X connection, and destroying the window right after a key press can let that event reach a window that
// no longer exists, an X error that Xlib turns into exit code 1. The X server removes the window when the
// process ends. A window another client destroyed is left alone: SDL would wait for its unmapping, which never
// comes for a window that no longer exists.
void CloseWindow(HWND window) {
    live::NativeWindow* native = live::NativeOf(window);
    if (!native) return;
    if (!live::WindowLost()) SDL_HideWindow(native->sdl);
    Current = live::NativeWindow{};
}

DisplayMode DesktopMode() {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return DisplayMode{640, 480, 32};
    // Counted as stored, as Windows counts a 24-bit colour mode kept in 32-bit pixels.
    return DisplayMode{mode.w, mode.h, static_cast<int>(SDL_BYTESPERPIXEL(mode.format)) * 8};
}

// The real display mode never changes. A window keeps the way it was created: one made in the virtual mode
// stays scaled onto the whole screen until it is destroyed.
void DisplayModeChanged() {}

void SetCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

}  // namespace backend
