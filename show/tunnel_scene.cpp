// The tunnel scene: a flight through a spinning ring tunnel out of black fog, two dancers circling ahead,
// and from order 5 their jitter and a white strobe.
#include <algorithm>
#include <cmath>

#include "assets/asset_set.h"
#include "music/song_clock.h"
#include "render/camera.h"
#include "render/screen.h"
#include "render/tunnel.h"
#include "show/cues.h"
#include "show/dancers.h"
#include "show/scenes.h"
#include "show/show_state.h"

namespace {

// The camera's travel and the spin (both 10 units per second) are reduced in double before they become
// floats, so the motion keeps its resolution after days of uptime. The modulus is a multiple of the ring
// spacing (20) and of a full turn (360 degrees), so the picture is the same, and it lies above every value
// of the first 38 minutes of uptime, which therefore get exactly the unreduced values.
const double PhaseModulus = 23040.0;

const float RingSpacing = 20.0f;

// A fog distance of 0 (a first tunnel frame with no time passed) would make GL's linear fog divide by
// zero; kept just above the fog's start, everything beyond the near plane is black, as the fade-in
// begins, and overlays drawn at depth 0 stay unfogged.
const float MinimumFogEnd = 0.001f;

// Rings centred on the multiples of 20 from 20-40 units behind the eye to 80-100 units ahead.
void DrawRings(float camZ) {
    const float nearZ = camZ + 30.0f;
    const float farZ = camZ - 90.0f;
    float z = 0.0f;
    if (nearZ < 0.0f) z = static_cast<float>(RingSpacing * std::floor(nearZ / static_cast<double>(RingSpacing)));
    while (z > farZ) {
        DrawTunnelRing(0.0f, 0.0f, z + 10.0f, 15.0f, 0.0f, 0.0f, z - 10.0f, 15.0f, 20);
        z = z - RingSpacing;
    }
}

bool TenthsDigitIsOdd(double seconds) {
    const int tenths = static_cast<int>((seconds - std::trunc(seconds)) * 10.0);
    return tenths % 2 == 1;
}

}  // namespace

void DrawTunnelScene() {
    if (Show.FadeIsOverlay) {
        Show.FadeLevel = 0.0f;
        Show.FadeIsOverlay = false;
    }
    if (Show.FadeLevel < 80.0f) Show.FadeLevel = static_cast<float>(Show.FadeLevel + 40.0 * Show.FrameDelta);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_BLEND);
    glFogf(GL_FOG_START, 0.0f);
    glFogf(GL_FOG_END, std::max(Show.FadeLevel, MinimumFogEnd));

    const float camZ = static_cast<float>(-std::fmod(TunnelSpeed * Show.ShowNow, PhaseModulus));
    Camera.eye.z = camZ;
    ApplyCamera();
    glShadeModel(GL_SMOOTH);
    glBindTexture(GL_TEXTURE_2D, TunnelTexture);

    glPushMatrix();
    glRotatef(static_cast<float>(std::fmod(Show.ShowNow * 10.0, PhaseModulus)), 0.0f, 0.0f, 1.0f);
    DrawRings(camZ);
    glPopMatrix();

    DrawDancers(camZ);

    if (IsBeat()) {
        Show.LastBeatRow = SongRow;
        Show.DancerFrame = !Show.DancerFrame;
    }
    if (SongOrder >= 5 && TenthsDigitIsOdd(Show.ShowNow)) DrawFullscreenQuad(1.0f, 1.0f, 1.0f, 1.0f);
}
