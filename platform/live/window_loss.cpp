// Xlib ends the process on any X error it is not told to expect; those about the show's own window, once
// another client has destroyed it, mean only that the window has gone.
#include "platform/live/window_loss.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

XErrorHandler PreviousHandler = nullptr;
Window Watched = 0;
bool Lost = false;

// Xlib calls it on the thread reading the connection: the main thread, which alone draws and takes events.
int OnXError(Display* display, XErrorEvent* error) {
    const bool aboutTheWindow = error->error_code == BadWindow || error->error_code == BadDrawable;
    if (Watched != 0 && error->resourceid == Watched && aboutTheWindow) {
        Lost = true;
        return 0;
    }
    return PreviousHandler ? PreviousHandler(display, error) : 0;
}

}  // namespace

void live::WatchForLoss(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // Installed after SDL's own handler, which it passes everything else on to.
    static const XErrorHandler previous = XSetErrorHandler(OnXError);
    PreviousHandler = previous;
    Watched = info.info.x11.window;
    Lost = false;
}

bool live::WindowLost() { return Lost; }

#else

void live::WatchForLoss(SDL_Window*) {}

bool live::WindowLost() { return false; }

#endif
