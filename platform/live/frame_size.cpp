// The virtual fullscreen frame's size, from the screen, the renderer and MUZU_FULLSCREEN_SIZE.
#include "platform/live/frame_size.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/screen_fit.h"

namespace live {

// Matches by substring, so any GL_RENDERER string that contains one of the names anywhere counts
// as software.
bool IsSoftwareRenderer(const char* renderer) {
    // A null renderer, as when the name could not be read, counts as hardware, so the default
    // stays native.
    if (!renderer) return false;
    // Mesa's llvmpipe, softpipe and classic swrast, Google's SwiftShader, and Windows' own GL 1.1.
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader", "GDI Generic"})
        if (std::strstr(renderer, name)) return true;
    return false;
}

FrameSize ChooseFullscreenFrame(int modeWidth, int modeHeight, int screenWidth, int screenHeight,
                                const char* renderer, const char* setting) {
    // The renderer sets the default; a setting of exactly "native" or "scaled" overrides it.
    bool native = !IsSoftwareRenderer(renderer);
    if (setting && std::strcmp(setting, "native") == 0) {
        native = true;
    } else if (setting && std::strcmp(setting, "scaled") == 0) {
        native = false;
    } else if (setting && *setting && std::strcmp(setting, "auto") != 0) {
        // Only a non-empty, unknown setting is reported; the renderer's default then stands.
        std::fprintf(stderr, "muzu: %s=%s is not native, scaled or auto; choosing by the renderer\n",
                     FullscreenSizeVariable, setting);
    }
    const ScreenRect fit = FitKeepingShape(modeWidth, modeHeight, screenWidth, screenHeight);
    // Falls back to the mode's own size when scaled, or when the fit is empty, for instance on a
    // screen reported as zero by zero.
    if (!native || fit.width <= 0 || fit.height <= 0) return FrameSize{modeWidth, modeHeight};
    return FrameSize{fit.width, fit.height};
}

}  // namespace live
