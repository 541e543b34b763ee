// The title scene: a white flash fading out, and three pictures that change on every beat with a white flash.
#include "assets/asset_set.h"
#include "music/song_clock.h"
#include "render/camera.h"
#include "render/screen.h"
#include "show/cues.h"
#include "show/scenes.h"
#include "show/show_state.h"

void DrawTitle() {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    ApplyCamera();
    DrawFullscreenQuad(1.0f, 1.0f, 1.0f, Show.FadeLevel);
    Show.FadeLevel = static_cast<float>(Show.FadeLevel - Show.FrameDelta);  // no lower bound: GL clamps the alpha

    // No attributes saved: the pictures lie at z = 0 facing front, so fog and culling leave them alone.
    PushIdentityMatrices();
    glEnable(GL_TEXTURE_2D);
    if (Show.TopSpriteOn) DrawSprite(LogoSlot, 0.0f, 0.65f, 0.3f, 1.0f, 2.5f);
    if (Show.CentreSpriteOn) DrawSprite(ZpkSlot, 0.0f, 0.0f, 0.2f, 1.0f, 2.5f);
    if (Show.BottomSpriteOn) DrawSprite(KolvoSlot, 0.0f, -0.9f, 0.05f, 1.0f, 6.5f);

    if (IsBeat()) {
        // All three from the values before the beat: each beat changes one picture, repeating every six.
        const int top = Show.TopSpriteOn, centre = Show.CentreSpriteOn, bottom = Show.BottomSpriteOn;
        Show.TopSpriteOn = !bottom;
        Show.CentreSpriteOn = !top;
        Show.BottomSpriteOn = !centre;
        Show.LastBeatRow = SongRow;
        DrawFullscreenQuad(1.0f, 1.0f, 1.0f, 1.0f);
    }
    PopMatrices();
}
