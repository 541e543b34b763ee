// The layer drawing on a real GLES 3 context (Mesa's, through EGL): each GL 1.1 behaviour the show relies on,
// read back as pixels of a small frame.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <EGL/egl.h>
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "platform/web/gl/gl11.h"
#include "tests/platform/web_gl/four_texels.h"
#include "tests/platform/web_gl/gles_frame.h"

namespace {

constexpr int Size = 64;

std::uint8_t Channel(std::uint32_t pixel, int index) { return static_cast<std::uint8_t>(pixel >> (24 - 8 * index)); }

// Each of r, g, b, a within one step of the expected fraction of 255.
void ExpectColour(std::uint32_t pixel, double r, double g, double b, double a = 1.0) {
    const double expected[4] = {r, g, b, a};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(Channel(pixel, i), expected[i] * 255.0, 1.01) << "channel " << i;
}

class WebGlDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        frame = std::make_unique<GlesFrame>(Size, Size);
        ASSERT_TRUE(Gl11Start());
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void TearDown() override {
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        Gl11Stop();
    }
    // The pixel at (x, y) from the top, after a flush.
    std::uint32_t Pixel(int x, int y) {
        glFlush();
        return frame->PixelAt(x, y);
    }
    std::unique_ptr<GlesFrame> frame;
};

// A quad over the square from (left, bottom) to (right, top) at depth z, counter-clockwise, in one colour.
void Quad(float left, float bottom, float right, float top, float z = 0.0f) {
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(left, bottom, z);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(right, bottom, z);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(right, top, z);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(left, top, z);
    glEnd();
}

void WholeFrameQuad(float z = 0.0f) { Quad(-1.0f, -1.0f, 1.0f, 1.0f, z); }

TEST_F(WebGlDrawing, FlatShadingGivesEachQuadTheColourOfItsLastVertexSmoothBlends) {
    const GLfloat corners[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
    for (GLenum model : {GL_FLAT, GL_SMOOTH}) {
        glShadeModel(model);
        glBegin(GL_QUADS);
        const float xy[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int corner = 0; corner < 4; ++corner) {
            glColor4f(corners[corner][0], corners[corner][1], corners[corner][2], 1.0f);
            glVertex2f(xy[corner][0], xy[corner][1]);
        }
        glEnd();
        // Near each corner, and in both triangles of the split.
        const std::uint32_t bottomLeft = Pixel(1, Size - 2), topRight = Pixel(Size - 2, 1);
        if (model == GL_FLAT) {
            ExpectColour(bottomLeft, 1, 1, 1);
            ExpectColour(topRight, 1, 1, 1);
        } else {
            EXPECT_GT(Channel(bottomLeft, 0), 230);
            EXPECT_LT(Channel(bottomLeft, 1), 25);
            EXPECT_GT(Channel(topRight, 2), 230);
            EXPECT_LT(Channel(topRight, 0), 25);
        }
    }
}

TEST_F(WebGlDrawing, LinearFogBlendsByTheEyeSpaceDistanceAndLeavesAlpha) {
    const struct {
        float distance, start, end;
        double kept;  // the fraction of the quad's own colour
    } cases[] = {{10, 0, 40, 0.75}, {50, 20, 80, 0.5}, {5, 20, 80, 1.0}, {90, 20, 80, 0.0}};
    glMatrixMode(GL_PROJECTION);
    glOrtho(-1, 1, -1, 1, 0, 100);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    const GLfloat fogColour[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    glFogfv(GL_FOG_COLOR, fogColour);
    for (const auto& fog : cases) {
        SCOPED_TRACE(fog.distance);
        glFogf(GL_FOG_START, fog.start);
        glFogf(GL_FOG_END, fog.end);
        glColor4f(1.0f, 1.0f, 0.0f, 1.0f);
        // Moved away by the modelview matrix: the fog's distance is taken in eye space.
        glPushMatrix();
        glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
        WholeFrameQuad(-fog.distance);
        glPopMatrix();
        ExpectColour(Pixel(Size / 2, Size / 2), fog.kept, fog.kept, 1.0 - fog.kept, 1.0);
    }
}

TEST_F(WebGlDrawing, TexturesModulateTheCurrentColourRightWayUpWithTheAlphaTheirFormatKeeps) {
    // Red, green on the first row; blue, half-transparent white above.
    const GLubyte texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    glEnable(GL_TEXTURE_2D);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_MODULATE));
    for (GLint internalFormat : {4, 3}) {
        SCOPED_TRACE(internalFormat);
        FourTexelTexture(texels, internalFormat);
        glColor4f(0.5f, 1.0f, 1.0f, 1.0f);
        WholeFrameQuad();
        // Each quarter of the frame shows one texel; a three-component texture's alpha is 1.
        ExpectColour(Pixel(Size / 4, 3 * Size / 4), 0.5, 0, 0);
        ExpectColour(Pixel(3 * Size / 4, 3 * Size / 4), 0, 1, 0);
        ExpectColour(Pixel(Size / 4, Size / 4), 0, 0, 1);
        ExpectColour(Pixel(3 * Size / 4, Size / 4), 0.5, 1, 1, internalFormat == 4 ? 128 / 255.0 : 1.0);
    }
}

TEST_F(WebGlDrawing, BlendingMixesByTheClampedAlphaOnlyWhileEnabled) {
    const struct {
        bool blend;
        float alpha;
        double seen;
    } cases[] = {{true, 0.25f, 0.25}, {true, -0.5f, 0.0}, {true, 1.7f, 1.0}, {false, 0.25f, 1.0}};
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const auto& blend : cases) {
        SCOPED_TRACE(blend.alpha);
        glClear(GL_COLOR_BUFFER_BIT);
        blend.blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        glColor4f(1.0f, 1.0f, 1.0f, blend.alpha);
        WholeFrameQuad();
        const std::uint32_t pixel = Pixel(Size / 2, Size / 2);
        for (int channel = 0; channel < 3; ++channel) EXPECT_NEAR(Channel(pixel, channel), blend.seen * 255.0, 1.01);
    }
}

TEST_F(WebGlDrawing, CullingKeepsTheFrontFacesTheFrontFaceNames) {
    const struct {
        bool cull;
        GLenum cullFace, frontFace;
        bool clockwise;
        bool drawn;
    } cases[] = {
        {true, GL_BACK, GL_CCW, false, true},  {true, GL_BACK, GL_CCW, true, false}, {true, GL_BACK, GL_CW, true, true},
        {true, GL_FRONT, GL_CCW, false, false}, {false, GL_BACK, GL_CCW, true, true},
    };
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    for (const auto& cull : cases) {
        glClear(GL_COLOR_BUFFER_BIT);
        cull.cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        glCullFace(cull.cullFace);
        glFrontFace(cull.frontFace);
        if (cull.clockwise)
            Quad(1.0f, -1.0f, -1.0f, 1.0f);  // mirrored in x: clockwise on screen
        else
            WholeFrameQuad();
        EXPECT_EQ(Channel(Pixel(Size / 2, Size / 2), 0), cull.drawn ? 255 : 0)
            << cull.cull << " " << cull.cullFace << " " << cull.frontFace << " " << cull.clockwise;
    }
}

TEST_F(WebGlDrawing, DepthTestKeepsTheNearerQuadOnlyWhileEnabled) {
    glMatrixMode(GL_PROJECTION);
    glOrtho(-1, 1, -1, 1, 0, 10);
    glMatrixMode(GL_MODELVIEW);
    for (bool depthTest : {true, false}) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
        WholeFrameQuad(-2.0f);
        glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
        WholeFrameQuad(-5.0f);
        ExpectColour(Pixel(Size / 2, Size / 2), depthTest ? 1 : 0, depthTest ? 0 : 1, 0);
    }
}

// What was gathered is drawn under the state it was gathered in, even when only glFlush draws it.
TEST_F(WebGlDrawing, EachQuadKeepsTheStateItWasGivenUnder) {
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    Quad(-1.0f, -1.0f, 0.0f, 1.0f);  // the left half, red
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 1.0f, 0.0f, 0.5f);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glOrtho(-2, 2, -2, 2, -1, 1);  // halves everything: the second quad covers the middle half
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glRotatef(180.0f, 0.0f, 0.0f, 1.0f);  // turned onto the right
    Quad(-1.0f, -1.0f, 0.0f, 1.0f);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_BLEND);
    ExpectColour(Pixel(Size / 8, Size / 2), 1, 0, 0);
    ExpectColour(Pixel(5 * Size / 8, Size / 2), 0, 0.5, 0, 0.5 * 0.5 + 1.0 * 0.5);
    ExpectColour(Pixel(7 * Size / 8, Size / 2), 0, 0, 0);
}

TEST_F(WebGlDrawing, ClearComesAfterWhatWasGatheredBeforeIt) {
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    WholeFrameQuad();
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ExpectColour(Pixel(Size / 2, Size / 2), 0, 0, 1);
}

TEST_F(WebGlDrawing, PoppedAttributesDrawAsBeforeThePush) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glPushAttrib(0xFFFFF);
    glDisable(GL_BLEND);
    glEnable(GL_FOG);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glShadeModel(GL_FLAT);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glColor4f(0.0f, 0.0f, 1.0f, 1.0f);
    glPopAttrib();
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
    WholeFrameQuad();
    ExpectColour(Pixel(Size / 2, Size / 2), 0.5, 0.5, 0.5, 0.5 * 0.5 + 1.0 * 0.5);
}

TEST_F(WebGlDrawing, StackOverflowsAndCallsBetweenBeginAndEndAreErrorsThatChangeNothing) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glPushMatrix();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_STACK_OVERFLOW));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glPopMatrix();
    glPopMatrix();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_STACK_UNDERFLOW));
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_STACK_UNDERFLOW));

    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glEnable(GL_CULL_FACE);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glVertex2f(1.0f, -1.0f);  // clockwise: culled if the glEnable had been taken
    glVertex2f(-1.0f, -1.0f);
    glVertex2f(-1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glEnd();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_OPERATION));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ExpectColour(Pixel(Size / 2, Size / 2), 1, 1, 1);
}

// The left and right halves of the frame.
void LeftHalfQuad() { Quad(-1.0f, -1.0f, 0.0f, 1.0f); }
void RightHalfQuad() { Quad(0.0f, -1.0f, 1.0f, 1.0f); }

// Within a frame the layer sends only what changed: a state that goes back to an earlier value between two draws
// must be sent again.
TEST_F(WebGlDrawing, StatesThatComeBackWithinAFrameAreDrawnWithTheirValues) {
    const GLubyte red[] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    const GLubyte green[] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    const GLuint redTexture = FourTexelTexture(red, 4), greenTexture = FourTexelTexture(green, 4);
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
    glBindTexture(GL_TEXTURE_2D, redTexture);
    glEnable(GL_BLEND);
    LeftHalfQuad();
    glBindTexture(GL_TEXTURE_2D, greenTexture);
    glDisable(GL_BLEND);
    Quad(-1.0f, -1.0f, 1.0f, 1.0f, 0.5f);  // drawn over by the next two
    glBindTexture(GL_TEXTURE_2D, redTexture);
    glEnable(GL_BLEND);
    RightHalfQuad();
    glBindTexture(GL_TEXTURE_2D, greenTexture);
    glDisable(GL_BLEND);
    LeftHalfQuad();
    // Left: green unblended; right: half red over the green.
    ExpectColour(Pixel(Size / 4, Size / 2), 0, 1, 0, 0.5);
    ExpectColour(Pixel(3 * Size / 4, Size / 2), 0.5, 0.5, 0, 0.5 * 0.5 + 0.5 * 0.5);
}

// Real calls made past the layer, as the page's own code may make them between frames.
struct PastTheLayer {
    void (*disable)(GLenum) = reinterpret_cast<void (*)(GLenum)>(eglGetProcAddress("glDisable"));
    void (*bindTexture)(GLenum, GLuint) = reinterpret_cast<void (*)(GLenum, GLuint)>(eglGetProcAddress("glBindTexture"));
    void (*viewport)(GLint, GLint, GLsizei, GLsizei) =
        reinterpret_cast<void (*)(GLint, GLint, GLsizei, GLsizei)>(eglGetProcAddress("glViewport"));
    void (*useProgram)(GLuint) = reinterpret_cast<void (*)(GLuint)>(eglGetProcAddress("glUseProgram"));
};

// Each frame starts from no known real state: whatever changed it between frames, the next frame draws right.
TEST_F(WebGlDrawing, RealStateChangedBetweenFramesIsSetAgain) {
    const PastTheLayer real;
    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"blending off", [&] { real.disable(GL_BLEND); }},
        {"no texture bound", [&] { real.bindTexture(GL_TEXTURE_2D, 0); }},
        {"a one-pixel viewport", [&] { real.viewport(0, 0, 1, 1); }},
        {"no program", [&] { real.useProgram(0); }},
    };
    const GLubyte red[] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    FourTexelTexture(red, 4);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
    for (const auto& change : changes) {
        SCOPED_TRACE(change.change);
        glClear(GL_COLOR_BUFFER_BIT);
        WholeFrameQuad();
        glFlush();
        change.make();
        glClear(GL_COLOR_BUFFER_BIT);
        WholeFrameQuad();
        ExpectColour(Pixel(Size / 2, Size / 2), 0.5, 0, 0, 0.5 * 0.5 + 1.0 * 0.5);
    }
}

// The real binding follows the layer's: after glPopAttrib gives an earlier texture back, an upload goes to it.
TEST_F(WebGlDrawing, UploadsGoToTheTextureTheLayerHasBound) {
    const GLubyte red[] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    const GLubyte blue[] = {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    const GLuint first = FourTexelTexture(red, 4);
    glPushAttrib(GL_TEXTURE_BIT);
    FourTexelTexture(red, 4);
    glPopAttrib();
    glTexImage2D(GL_TEXTURE_2D, 0, 4, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, blue);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, first);
    WholeFrameQuad();
    ExpectColour(Pixel(Size / 2, Size / 2), 0, 0, 1);
}

// What the layer leaves out of the picture is said on stderr, once each, naming the call; GL 1.1's initial state
// says nothing.
TEST_F(WebGlDrawing, WhatIsNotDrawnIsSaidOnceNamingTheCall) {
    const struct {
        const char* said;
        std::function<void()> draw;
    } cases[] = {
        {"", [] { WholeFrameQuad(); }},
        {"glEnable(GL_LIGHTING)",
         [] {
             glEnable(GL_LIGHTING);
             WholeFrameQuad();
             glDisable(GL_LIGHTING);
         }},
        {"glPolygonMode",
         [] {
             glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
             WholeFrameQuad();
             glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
         }},
        {"glBegin(GL_TRIANGLES)",
         [] {
             glBegin(GL_TRIANGLES);
             glVertex2f(-1.0f, -1.0f);
             glVertex2f(1.0f, -1.0f);
             glVertex2f(1.0f, 1.0f);
             glEnd();
         }},
    };
    for (const auto& left : cases) {
        SCOPED_TRACE(left.said);
        ::testing::internal::CaptureStderr();
        for (int time = 0; time < 2; ++time) {
            left.draw();
            glFlush();
        }
        const std::string said = ::testing::internal::GetCapturedStderr();
        if (*left.said == '\0') {
            EXPECT_EQ(said, "");
            continue;
        }
        const std::size_t first = said.find(left.said);
        EXPECT_NE(first, std::string::npos) << said;
        EXPECT_EQ(said.find(left.said, first + 1), std::string::npos) << said;
    }
}

TEST_F(WebGlDrawing, DisplayListNamesAreNewEachTime) {
    const GLuint first = glGenLists(1);
    const GLuint range = glGenLists(3);
    EXPECT_NE(first, 0u);
    EXPECT_GE(range, first + 1);
    EXPECT_EQ(glGenLists(0), 0u);
    EXPECT_EQ(glGenLists(1), range + 3);
}

}  // namespace
