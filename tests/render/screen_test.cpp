// The screen-space primitives on a real GL context: what they draw, where, and the state they leave.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "assets/asset_set.h"
#include "platform/win32.h"
#include "render/screen.h"
#include "show/scenes.h"
#include "tests/support/attrib_trace.h"
#include "tests/support/gl_feedback.h"
#include "tests/support/gl_state.h"
#include "tests/support/gl_context.h"

namespace {

class ScreenTest : public ::testing::Test {
protected:
    TestGLContext gl;

    void SetUp() override { SetStartupFogAndBlend(); }

    // The show's global state, as start-up leaves it, plus a camera-like projection and model-view.
    void SetShowLikeState() {
        glEnable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glEnable(GL_FOG);
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_COLOR_MATERIAL);
        glDisable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glFrontFace(GL_CCW);
        glCullFace(GL_BACK);
        glColor4f(0.2f, 0.3f, 0.4f, 0.5f);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-1, 1, -0.75, 0.75, 0.2, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(1, 2, -3);
        glRotatef(30, 0, 1, 0);
    }

    // Red over the left half of the screen, drawn nearest the viewer.
    void DrawRedLeftHalf() {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glDisable(GL_LIGHTING);
        glDisable(GL_FOG);
        glDisable(GL_CULL_FACE);
        PushIdentityMatrices();
        glColor4f(1, 0, 0, 1);
        glRectf(-1, -1, 0, 1);
        PopMatrices();
        glPopAttrib();
    }


};

}  // namespace

TEST_F(ScreenTest, FullscreenQuadWhitensEverythingAndRestoresTheState) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetShowLikeState();
    DrawRedLeftHalf();
    const GLStateSnapshot before = TakeGLStateSnapshot();

    DrawFullscreenQuad(1, 1, 1, 1);
    EXPECT_EQ(CountPixels(gl, White), gl.Width() * gl.Height());
    EXPECT_EQ(TakeGLStateSnapshot(), before);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ScreenTest, TransparentFullscreenQuadDrawsNothingAndHalfTransparentBlends) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetShowLikeState();
    DrawRedLeftHalf();
    DrawFullscreenQuad(1, 1, 1, 0);
    EXPECT_EQ(gl.PixelAt(10, 10), Red);
    EXPECT_EQ(gl.PixelAt(630, 10), Black);

    DrawFullscreenQuad(1, 1, 1, 0.5f);
    const std::uint32_t left = gl.PixelAt(10, 10);
    EXPECT_EQ(left >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>(left >> 16 & 0xFF), 128, 2);
    EXPECT_NEAR(static_cast<int>(gl.PixelAt(630, 470) >> 24), 128, 2);
}

struct GlyphCase {
    const char* text;
    float s0, s1, t0, t1;
};

TEST_F(ScreenTest, StringGlyphsUseTheirAtlasCells) {
    const GlyphCase cases[] = {
        {"!", 0.0f, 0.0625f, 0.0f, 0.125f},          // the first cell
        {"A", 0.0f, 0.0625f, 0.25f, 0.375f},         // column 0, row 2
        {"Z", 0.5625f, 0.625f, 0.375f, 0.5f},        // column 9, row 3
        {" ", 0.9375f, 1.0f, 0.875f, 1.0f},          // the last cell
        {"\t", -0.5f, -0.4375f, -0.125f, 0.0f},      // below 33: outside the atlas, wrapped by GL
    };
    for (const GlyphCase& c : cases) {
        const std::vector<FeedbackPolygon> quads = AsQuads(CapturePolygons([&] { DrawString(c.text, 0.1f, 0.5f, 1); }));
        ASSERT_EQ(quads.size(), 1u) << "text " << static_cast<int>(c.text[0]);
        const FeedbackPolygon& q = quads[0];
        // Top left, bottom left, bottom right, top right.
        const float expected[4][2] = {{c.s0, c.t0}, {c.s0, c.t1}, {c.s1, c.t1}, {c.s1, c.t0}};
        for (int v = 0; v < 4; ++v) {
            EXPECT_FLOAT_EQ(q[v].s, expected[v][0]) << "text " << static_cast<int>(c.text[0]) << " corner " << v;
            EXPECT_FLOAT_EQ(q[v].t, expected[v][1]) << "text " << static_cast<int>(c.text[0]) << " corner " << v;
        }
    }
}

TEST_F(ScreenTest, CaptionGlyphQuadsSitWhereTheyShould) {
    SetShowLikeState();  // culling on: the glyphs are front-facing
    const std::vector<FeedbackPolygon> quads = AsQuads(CapturePolygons([] { DrawString("MUZU!", 0.25f, 0.5f, 2.0f); }));
    ASSERT_EQ(quads.size(), 5u);
    const float lefts[5] = {0.25f, 0.36f, 0.47f, 0.58f, 0.69f};
    for (int i = 0; i < 5; ++i) {
        const FeedbackPolygon& q = quads[i];
        // Window coordinates: x in pixels from the left, y in pixels from the bottom.
        const float left = lefts[i] * 640, right = (lefts[i] + 0.15f) * 640;
        const float top = (1 - 0.4f) * 480, bottom = (1 - 0.6f) * 480;
        const float corners[4][2] = {{left, top}, {left, bottom}, {right, bottom}, {right, top}};
        for (int v = 0; v < 4; ++v) {
            EXPECT_NEAR(q[v].x, corners[v][0], 0.01f) << "glyph " << i << " corner " << v;
            EXPECT_NEAR(q[v].y, corners[v][1], 0.01f) << "glyph " << i << " corner " << v;
        }
    }
}

TEST_F(ScreenTest, TintTextAndIntroSaveTheAttributeGroupsOfOpenGL11) {
    PushedAttributeMasks().clear();
    DrawFullscreenQuad(1, 1, 1, 0.5f);
    DrawString("A", 0.25f, 0.5f, 1.0f);
    DrawIntro();
    // The groups GL 1.1 knows, not every bit: later groups such as multisampling are left out of the save.
    EXPECT_EQ(PushedAttributeMasks(), (std::vector<GLbitfield>{0xFFFFF, 0xFFFFF, 0xFFFFF}));
}

TEST_F(ScreenTest, StringRestoresTheStateAndAnEmptyStringDrawsNothing) {
    SetShowLikeState();
    const GLStateSnapshot before = TakeGLStateSnapshot();
    EXPECT_TRUE(CapturePolygons([] { DrawString("", 0.25f, 0.5f, 2.0f); }).empty());
    EXPECT_EQ(TakeGLStateSnapshot(), before);
    DrawString("MUZU!", 0.25f, 0.5f, 2.0f);
    EXPECT_EQ(TakeGLStateSnapshot(), before);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ScreenTest, SpriteShowsThePictureUprightAndUnmirrored) {
    SceneTextures[7] = MakeQuadrantTexture();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetIdentityMatrices();
    glEnable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_GEN_S);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // Size 0.5 at aspect 1: the middle half of the viewport in both directions.
    DrawSprite(7, 0, 0, 0.5f, 1, 1);
    EXPECT_EQ(gl.PixelAt(170, 130), Red);     // top left
    EXPECT_EQ(gl.PixelAt(470, 130), Green);   // top right
    EXPECT_EQ(gl.PixelAt(170, 350), Blue);    // bottom left
    EXPECT_EQ(gl.PixelAt(470, 350), Yellow);  // bottom right
    EXPECT_EQ(gl.PixelAt(150, 240), Black);
    EXPECT_EQ(gl.PixelAt(490, 240), Black);
    EXPECT_EQ(gl.PixelAt(320, 110), Black);
    EXPECT_EQ(gl.PixelAt(320, 370), Black);

    // What it leaves in place.
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), SceneTextures[7]);

    // Alpha 0: fully transparent.
    glClear(GL_COLOR_BUFFER_BIT);
    DrawSprite(7, 0, 0, 0.5f, 0, 1);
    EXPECT_EQ(gl.PixelAt(170, 130), Black);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[3], 0.0f);
}

TEST_F(ScreenTest, SpriteAspectWidensItAroundItsCentre) {
    SceneTextures[5] = MakeSolidTexture(0, 255, 0, 255);
    glClear(GL_COLOR_BUFFER_BIT);
    SetIdentityMatrices();
    // The title's logo: centre (0, 0.65), half-height 0.3, half-width 0.75.
    DrawSprite(5, 0, 0.65f, 0.3f, 1, 2.5f);
    EXPECT_EQ(gl.PixelAt(320, 84), Green);
    EXPECT_EQ(gl.PixelAt(85, 84), Green);
    EXPECT_EQ(gl.PixelAt(75, 84), Black);   // x = -0.77
    EXPECT_EQ(gl.PixelAt(320, 15), Green);  // y = 0.94, inside the top edge at 0.95
    EXPECT_EQ(gl.PixelAt(320, 5), Black);   // y = 0.98
    EXPECT_EQ(gl.PixelAt(320, 175), Black); // y = 0.27, below 0.35
}
