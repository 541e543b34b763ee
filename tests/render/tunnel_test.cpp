// The tunnel's drawing on a real GL context: ring quads, billboard corners and orientation, the base state.
#include <gtest/gtest.h>

#include <cmath>

#include "assets/asset_set.h"
#include "platform/win32.h"
#include "render/camera.h"
#include "render/tunnel.h"
#include "tests/support/gl_feedback.h"
#include "tests/support/gl_state.h"
#include "tests/support/gl_context.h"

namespace {

class TunnelTest : public ::testing::Test {
protected:
    TestGLContext gl;

    void SetUp() override { SetStartupFogAndBlend(); }

};

}  // namespace

TEST_F(TunnelTest, RingQuadCountsFollowTheFloatAngle) {
    SetIdentityMatrices();
    glDisable(GL_CULL_FACE);
    struct Case {
        int segments;
        std::size_t quads;
    };
    // 20 segments close exactly; 6, 8 and 12 end just below the full turn and draw one more quad.
    for (const Case c : {Case{20, 20}, Case{6, 7}, Case{8, 9}, Case{12, 13}}) {
        const std::vector<FeedbackPolygon> quads =
            AsQuads(CapturePolygons([&] { DrawTunnelRing(0, 0, 0.5f, 0.5f, 0, 0, -0.5f, 0.5f, c.segments); }));
        ASSERT_EQ(quads.size(), c.quads) << c.segments << " segments";
        const FeedbackPolygon& first = quads.front();
        const FeedbackPolygon& last = quads.back();
        // t is 0 on the first circle, 1 on the second; s repeats four times around.
        EXPECT_EQ(first[0].s, 0.0f);
        EXPECT_EQ(first[0].t, 0.0f);
        EXPECT_EQ(first[2].t, 1.0f);
        EXPECT_NEAR(first[0].x, 480.0f, 0.01f);  // angle 0 at radius 0.5: x = 0.5
        EXPECT_NEAR(first[0].y, 240.0f, 0.01f);
        EXPECT_NEAR(first[0].z, 0.75f, 1e-6f);  // z1 = 0.5 seen through the identity
        EXPECT_NEAR(first[2].z, 0.25f, 1e-6f);
        if (c.segments == 20) {
            EXPECT_NEAR(last[1].s, 4.0f, 1e-5f);
            EXPECT_NEAR(last[1].x, 480.0f, 0.01f);  // closes on the first corner
        } else {
            // The extra quad lies over the first, its s from about 4 onwards.
            EXPECT_NEAR(last[0].s, 4.0f, 1e-4f);
            EXPECT_NEAR(last[0].x, first[0].x, 0.01f);
            EXPECT_NEAR(last[0].y, first[0].y, 0.01f);
            EXPECT_NEAR(last[1].x, first[1].x, 0.01f);
        }
    }
}

TEST_F(TunnelTest, RingFacesTheViewerInsideIt) {
    TunnelTexture = MakeSolidTexture(255, 255, 255, 255);
    SetTunnelState();
    glDisable(GL_FOG);
    ApplyCamera();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindTexture(GL_TEXTURE_2D, TunnelTexture);
    // Looking from the first circle toward the second with back faces culled.
    DrawTunnelRing(0, 0, -1, 15, 0, 0, -60, 15, 20);
    EXPECT_EQ(gl.PixelAt(5, 240), White);
    EXPECT_EQ(gl.PixelAt(320, 5), White);
    EXPECT_EQ(gl.PixelAt(320, 240), Black);  // the far opening
    // The other way round, the same ring is all back faces.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawTunnelRing(0, 0, -60, 15, 0, 0, -1, 15, 20);
    EXPECT_EQ(gl.PixelAt(5, 240), Black);
}

TEST_F(TunnelTest, BillboardCornersAndTextureCoordinates) {
    SetIdentityMatrices();
    SceneTextures[2] = MakeQuadrantTexture();
    const std::vector<FeedbackPolygon> quads =
        AsQuads(CapturePolygons([] { DrawBillboard(2, 0.25f, -0.5f, 0.5f, 0.25f); }));
    ASSERT_EQ(quads.size(), 1u);
    // (x + h, y + h), (x - h, y + h), (x - h, y - h), (x + h, y - h) with s, t (1, 0), (0, 0), (0, 1), (1, 1).
    const float corners[4][4] = {
        {0.5f, -0.25f, 1, 0}, {0.0f, -0.25f, 0, 0}, {0.0f, -0.75f, 0, 1}, {0.5f, -0.75f, 1, 1}};
    for (int v = 0; v < 4; ++v) {
        EXPECT_NEAR(quads[0][v].x, (corners[v][0] + 1) * 320, 0.01f) << "corner " << v;
        EXPECT_NEAR(quads[0][v].y, (corners[v][1] + 1) * 240, 0.01f) << "corner " << v;
        EXPECT_NEAR(quads[0][v].z, 0.75f, 1e-6f);
        EXPECT_EQ(quads[0][v].s, corners[v][2]);
        EXPECT_EQ(quads[0][v].t, corners[v][3]);
        EXPECT_EQ(quads[0][v].a, 1.0f);
    }
}

TEST_F(TunnelTest, BillboardSeenByTheTunnelCameraIsUpright) {
    SceneTextures[0] = MakeQuadrantTexture();
    SetTunnelState();
    ApplyCamera();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A 6 by 6 square 5 units ahead (nearer than the fog's start).
    DrawBillboard(0, 0, 0, -5, 3.0f);
    EXPECT_EQ(gl.PixelAt(260, 180), Red);
    EXPECT_EQ(gl.PixelAt(380, 180), Green);
    EXPECT_EQ(gl.PixelAt(260, 300), Blue);
    EXPECT_EQ(gl.PixelAt(380, 300), Yellow);
    EXPECT_EQ(gl.PixelAt(100, 240), Black);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));
}

TEST_F(TunnelTest, TunnelStateSetsTheBaseStateAndTheCamera) {
    // Everything the other way first.
    glEnable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glFrontFace(GL_CW);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    glClearColor(1, 1, 1, 1);
    Camera.eye = Vector3(0, 0, 50);
    Camera.target = Vector3(0, 0, 0);
    Camera.relativeTarget = false;
    Camera.fieldOfView = 45;

    SetTunnelState();
    GLStateSnapshot state = TakeGLStateSnapshot();
    EXPECT_EQ(state["blend"][0], 0);
    EXPECT_EQ(state["lighting"][0], 0);
    EXPECT_EQ(state["fog"][0], 1);
    EXPECT_EQ(state["fog start"][0], 20);
    EXPECT_EQ(state["fog end"][0], 80);
    EXPECT_EQ(state["fog colour"], (std::vector<double>{0, 0, 0, 1}));
    EXPECT_EQ(state["cull face"][0], 1);
    EXPECT_EQ(state["cull face mode"][0], GL_BACK);
    EXPECT_EQ(state["front face"][0], GL_CCW);
    EXPECT_EQ(state["texture 2d"][0], 1);
    EXPECT_EQ(state["depth test"][0], 1);
    EXPECT_EQ(state["shade model"][0], GL_FLAT);
    EXPECT_EQ(state["clear colour"], (std::vector<double>{0, 0, 0, 1}));
    // Left as start-up set them.
    EXPECT_EQ(state["blend src"][0], GL_SRC_ALPHA);
    GLint fogMode = 0;
    glGetIntegerv(GL_FOG_MODE, &fogMode);
    EXPECT_EQ(fogMode, GL_LINEAR);

    EXPECT_EQ(Camera.eye.x, 0.0f);
    EXPECT_EQ(Camera.eye.y, 0.0f);
    EXPECT_EQ(Camera.eye.z, 0.0f);
    EXPECT_EQ(Camera.target.x, 0.0f);
    EXPECT_EQ(Camera.target.y, 0.0f);
    EXPECT_EQ(Camera.target.z, -1.0f);
    EXPECT_TRUE(Camera.relativeTarget);
    EXPECT_EQ(Camera.fieldOfView, 100.0f);
    // The camera then looks from the origin along -z.
    ApplyCamera();
    const std::vector<double> modelview = CurrentMatrix(GL_MODELVIEW_MATRIX);
    const std::vector<double> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(modelview[i], identity[i], 1e-12) << i;
}
