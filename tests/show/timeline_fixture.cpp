// The timeline tests' fixture: start-up's GL state, solid test pictures, the timeline's start values.
#include "tests/show/timeline_fixture.h"

#include <vector>

#include "music/song_clock.h"
#include "assets/asset_set.h"
#include "render/camera.h"
#include "show/timeline.h"
#include "show/show_state.h"
#include "tests/support/gl_state.h"

TimelineTest::TimelineTest() {
    SetStartupFogAndBlend();
    glEnable(GL_CULL_FACE);
    SceneTextures[0] = MakeSolidTexture(200, 100, 0, 255);
    SceneTextures[1] = MakeSolidTexture(200, 0, 100, 255);
    SceneTextures[2] = MakeSolidTexture(0, 100, 200, 255);
    SceneTextures[3] = MakeSolidTexture(100, 0, 200, 255);
    SceneTextures[4] = MakeSolidTexture(255, 0, 0, 255);
    SceneTextures[5] = MakeSolidTexture(0, 255, 0, 255);
    SceneTextures[6] = MakeSolidTexture(0, 0, 255, 255);
    SceneTextures[7] = MakeSolidTexture(255, 0, 255, 255);
    TunnelTexture = MakeSolidTexture(60, 60, 60, 255);
    Camera.eye = Vector3(0, 0, 50);
    Camera.target = Vector3(0, 0, 0);
    Camera.fieldOfView = 100.0f;
    Camera.relativeTarget = false;
    ResetShowState();
}

TimelineTest::~TimelineTest() { glFinish(); }

void TimelineTest::RunFrame(int order, int row, std::uint32_t ticks) {
    SongOrder = order;
    SongRow = row;
    SongPosition = SongPositionOf(order, row);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor4f(1, 1, 1, 1);
    AdvanceShowClock(ticks);
    DrawScene(ChooseScene(SongPosition));
}

bool TimelineTest::AllWhite() const { return CountPixels(gl, White) == gl.Width() * gl.Height(); }
