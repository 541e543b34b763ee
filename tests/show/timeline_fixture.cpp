// The timeline tests' fixture: start-up's GL state, solid test pictures, the show at its start values.
#include "tests/show/timeline_fixture.h"

#include "app/app.h"
#include "assets/asset_set.h"
#include "show/frame_input.h"
#include "tests/support/gl_state.h"

// Resets the show before making pictures and places the camera last, so each test starts from the
// same state.
TimelineTest::TimelineTest() {
    ResetShow();
    SetStartupFogAndBlend();
    glEnable(GL_CULL_FACE);
    const struct {
        int slot;
        unsigned char r, g, b;
    } pictures[] = {
        {DancerASlot, 200, 100, 0}, {DancerASlot + 1, 200, 0, 100}, {DancerBSlot, 0, 100, 200},
        {DancerBSlot + 1, 100, 0, 200}, {KolvoSlot, 255, 0, 0}, {LogoSlot, 0, 255, 0},
        {ZpkSlot, 0, 0, 255}, {IntroSlot, 255, 0, 255},
    };
    // Fails the build if the table's length drifts from FilledSceneSlots.
    static_assert(sizeof pictures / sizeof pictures[0] == FilledSceneSlots, "a picture in every filled slot");
    for (const auto& p : pictures) SceneTextures[p.slot] = MakeSolidTexture(p.r, p.g, p.b, 255);
    TunnelTexture = MakeSolidTexture(60, 60, 60, 255);
    PlaceStartCamera();
    ShowReady = 1;  // as start-up leaves it
}

// glFinish blocks until all queued GL commands have completed.
TimelineTest::~TimelineTest() { glFinish(); }

void TimelineTest::RunFrame(int order, int row, std::uint32_t ticks) {
    // Consecutive calls set the frame delta from the difference of their tick counts.
    DrawFrameContent(FrameInput{ticks, order, row, false});
}

// True only when every pixel reads White, e.g. all 640 × 480 = 307200.
bool TimelineTest::AllWhite() const { return CountPixels(gl, White) == gl.Width() * gl.Height(); }
