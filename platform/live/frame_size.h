// How many pixels virtual fullscreen draws: the screen's own, or the virtual mode's scaled onto the screen.
#pragma once

namespace live {

// The environment variable that forces the choice: "native" or "scaled"; unset, empty or "auto" choose by the
// renderer.
constexpr const char* FullscreenSizeVariable = "MUZU_FULLSCREEN_SIZE";

struct FrameSize {
    int width, height;
};

// Whether GL_RENDERER names a renderer that draws on the CPU, too slow for the screen's pixels at 50 frames
// per second.
bool IsSoftwareRenderer(const char* renderer);

// The off-screen frame for a virtual mode on a screen: the largest area of the mode's shape on the screen
// (native), or the mode's own size (scaled), as the setting forces or, by default, native unless the renderer
// draws in software. An unknown setting is reported on standard error and chooses by default.
FrameSize ChooseFullscreenFrame(int modeWidth, int modeHeight, int screenWidth, int screenHeight,
                                const char* renderer, const char* setting);

}  // namespace live
