// The two dancers: half a turn apart on an ellipse 5 units ahead of the eye, shaking from order 5.
#include <cmath>

#include "assets/asset_set.h"
#include "music/song_clock.h"
#include "render/tunnel.h"
#include "show/cues.h"
#include "show/dancers.h"
#include "show/show_state.h"

namespace {

const double HalfTurn = 3.1415;  // the dancers' own constant, not pi

// An offset of 0 to 0.99 from the show's generator.
double JitterOffset() { return (NextRandom() % 100) * 0.01; }

}  // namespace

void DrawDancers(float camZ) {
    const double now = Show.ShowNow;
    float ax = static_cast<float>(2.5 * std::cos(now));
    float az = static_cast<float>(camZ - 5.0 + 2.0 * std::sin(now));
    float bx = static_cast<float>(2.5 * std::cos(now + HalfTurn));
    float bz = static_cast<float>(camZ - 5.0 + 2.0 * std::sin(now + HalfTurn));
    if (SongOrder >= 5) {
        ax = static_cast<float>(ax + JitterOffset());
        bx = static_cast<float>(bx + JitterOffset());
        az = static_cast<float>(az + JitterOffset());
        bz = static_cast<float>(bz + JitterOffset());
    }
    DrawDancerPair(ax, az, bx, bz);
}

void DrawDancerPair(float ax, float az, float bx, float bz) {
    // The farther one (smaller z) first, so the nearer one blends over it instead of being cut by its
    // transparent texels; at equal z, B first.
    const int slotA = DancerASlot + Show.DancerFrame;
    const int slotB = DancerBSlot + Show.DancerFrame;
    if (az < bz) {
        DrawBillboard(slotA, ax, 0.0f, az, 3.0f);
        DrawBillboard(slotB, bx, 0.0f, bz, 3.0f);
    } else {
        DrawBillboard(slotB, bx, 0.0f, bz, 3.0f);
        DrawBillboard(slotA, ax, 0.0f, az, 3.0f);
    }
}
