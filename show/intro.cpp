// The intro: one picture pulsing in and out on white, with a period of 2 pi seconds.
#include <algorithm>
#include <cmath>

#include "assets/asset_set.h"
#include "render/camera.h"
#include "render/screen.h"
#include "show/scenes.h"
#include "show/show_state.h"

void DrawIntro() {
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    ApplyCamera();
    glPushAttrib(EveryAttributeGroup);
    glDisable(GL_DEPTH_TEST);
    PushIdentityMatrices();
    glEnable(GL_TEXTURE_2D);
    const double alpha = std::clamp(std::sin(Show.ShowElapsed), 0.0, 1.0);
    DrawSprite(IntroSlot, 0.0f, 0.0f, 0.2f, static_cast<float>(alpha), 0.8f);
    PopMatrices();
    glPopAttrib();
}
