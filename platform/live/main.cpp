// The live program's entry: starts SDL's video and runs the show with Windows' entry arguments.
#include <cstdio>
#include <cstring>
#include <string>

#include <SDL.h>

#include "platform/win32.h"
#include "platform/host_files_setup.h"

namespace {

HINSTANCE__* const ProgramInstance = reinterpret_cast<HINSTANCE__*>(0x400000);

const char* Setting(const char* name) {
    const char* value = SDL_getenv(name);
    return value && *value ? value : nullptr;
}

// Why no display opened, in the terms of the variables that named one.
std::string WhyNoDisplay(const char* x11, const char* wayland) {
    std::string why;
    if (x11) why = std::string("no X server answers at DISPLAY=") + x11 + " (is it running, and may this user connect to it?)";
    if (x11 && wayland) why += "; ";
    if (wayland)
        why += std::string("no Wayland compositor answers at WAYLAND_DISPLAY=") + wayland +
               " (is it running, with its socket in XDG_RUNTIME_DIR?)";
    return why;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("muzu %s\n", MUZU_VERSION);
        return 0;
    }
    SetProgramDataFolder(MUZU_INSTALLED_DATA_DIR);
    const char* asked = Setting("SDL_VIDEODRIVER");
    const char* x11 = Setting("DISPLAY");
    const char* wayland = Setting("WAYLAND_DISPLAY");
    if (!asked) {
        if (!x11 && !wayland) {
            std::fprintf(stderr, "muzu: cannot open the display: neither DISPLAY (X11) nor WAYLAND_DISPLAY (Wayland) is set\n");
            return 1;
        }
        // Only the window systems the environment names are tried: none complains about one that is not
        // there, and SDL never falls back to drawing off screen, where nobody would see the show (that is
        // only taken when asked for by name, in SDL_VIDEODRIVER).
        SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 && wayland ? "x11,wayland" : x11 ? "x11" : "wayland");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        const std::string why = asked ? SDL_GetError() : WhyNoDisplay(x11, wayland);
        std::fprintf(stderr, "muzu: cannot open the display: %s\n", why.c_str());
        return 1;
    }
    // No SDL_Quit at exit: it would destroy the window (see CloseWindow) and the real display mode never
    // changes, so the X server's own clean-up at exit is all there is to do. Sound stops in its own handler.
    static char emptyCommandLine[] = "";
    return WinMain(ProgramInstance, nullptr, emptyCommandLine, SW_SHOWDEFAULT);
}
