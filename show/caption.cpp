// The closing caption: a white flash fading to black under "MUZU!".
#include "render/camera.h"
#include "render/screen.h"
#include "show/scenes.h"
#include "show/show_state.h"

void DrawCaption() {
    // A fresh flash only when coming from the tunnel, whose fog distance FadeLevel held.
    if (!Show.FadeIsOverlay) {
        Show.FadeLevel = 1.0f;
        Show.FadeIsOverlay = true;
    }
    ApplyCamera();
    DrawFullscreenQuad(1.0f, 1.0f, 1.0f, Show.FadeLevel);
    Show.FadeLevel = static_cast<float>(Show.FadeLevel - Show.FrameDelta);
    DrawString("MUZU!", 0.25f, 0.5f, 2.0f);
}
