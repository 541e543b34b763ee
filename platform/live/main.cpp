// The live program's entry: starts SDL's video and runs the show with Windows' entry arguments.
#include <cstdio>
#include <cstdlib>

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
    // Registered after the show's static objects were built, so it runs before their destructors.
    std::atexit(SDL_Quit);
    static char emptyCommandLine[] = "";
    return WinMain(ProgramInstance, nullptr, emptyCommandLine, SW_SHOWDEFAULT);
}
