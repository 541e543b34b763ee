// The live program's entry: starts SDL's video and runs the show with Windows' entry arguments.
#include <cstdio>
#include <cstring>

#include <SDL.h>

#include "platform/platform.h"

namespace {

HINSTANCE__* const ProgramInstance = reinterpret_cast<HINSTANCE__*>(0x400000);

// Without a display SDL falls back to drawing off screen, where nobody would see the show; that is only
// taken when asked for by name (SDL_VIDEODRIVER).
bool OnAScreen() {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

}  // namespace

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "muzu: cannot open the display: %s\n", SDL_GetError());
        return 1;
    }
    if (!OnAScreen()) {
        std::fprintf(stderr, "muzu: cannot open the display: no X11 or Wayland display (is DISPLAY set?)\n");
        return 1;
    }
    // No SDL_Quit at exit: it would destroy the window (see CloseWindow) and the real display mode never
    // changes, so the X server's own clean-up at exit is all there is to do. Sound stops in its own handler.
    static char emptyCommandLine[] = "";
    return WinMain(ProgramInstance, nullptr, emptyCommandLine, SW_SHOWDEFAULT);
}
