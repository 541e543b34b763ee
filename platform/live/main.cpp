// The live program's entry: starts SDL's video and runs the show with Windows' entry arguments.
#include <cstdio>

#include <SDL.h>

#include "platform/platform.h"

namespace {
HINSTANCE__* const ProgramInstance = reinterpret_cast<HINSTANCE__*>(0x400000);
}

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "muzu: cannot open the display: %s\n", SDL_GetError());
        return 1;
    }
    // No SDL_Quit at exit: it would destroy the window (see CloseWindow) and the real display mode never
    // changes, so the X server's own clean-up at exit is all there is to do. Sound stops in its own handler.
    static char emptyCommandLine[] = "";
    return WinMain(ProgramInstance, nullptr, emptyCommandLine, SW_SHOWDEFAULT);
}
