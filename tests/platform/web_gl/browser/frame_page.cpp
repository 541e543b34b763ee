// One frame through the GL 1.1 layer on the page's WebGL 2 context: a textured, flat-shaded quad on the left, a
// fogged quad on the right over a blue clear. The pixels read back at the end go onto the page's <html>
// element as data-pixels, for the browser test to read.
#include <cstdio>
#include <string>

#include <GL/gl.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/web/gl/gl11.h"
#include "tests/platform/web_gl/four_texels.h"

extern "C" void emscripten_glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                                        void* pixels);

namespace {

constexpr int Size = 64;

void DrawFrame() {
    glViewport(0, 0, Size, Size);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Left: a 2 by 2 texture (red, green / blue, white), modulated by half red; flat-shaded with corner colours.
    const GLubyte texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    FourTexelTexture(texels, 4);
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_FLAT);
    glBegin(GL_QUADS);
    const float corners[4][2] = {{-1, -1}, {0, -1}, {0, 1}, {-1, 1}};
    for (int corner = 0; corner < 4; ++corner) {
        glColor4f(corner == 3 ? 0.5f : 0.0f, 1.0f, 1.0f, 1.0f);  // only the last vertex's colour shows
        glTexCoord2f(corners[corner][0] + 1.0f, (corners[corner][1] + 1.0f) / 2.0f);
        glVertex2f(corners[corner][0], corners[corner][1]);
    }
    glEnd();
    glDisable(GL_TEXTURE_2D);

    // Right: white at eye distance 10 in fog from 0 to 40 towards black: three quarters of white.
    glMatrixMode(GL_PROJECTION);
    glOrtho(-1, 1, -1, 1, 0, 100);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 0.0f);
    glFogf(GL_FOG_END, 40.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glVertex3f(0.0f, -1.0f, -10.0f);
    glVertex3f(1.0f, -1.0f, -10.0f);
    glVertex3f(1.0f, 1.0f, -10.0f);
    glVertex3f(0.0f, 1.0f, -10.0f);
    glEnd();
    glFlush();
}

// "r g b a" of each point, separated by commas: the left quad's four texels, the right quad, and the GL error.
std::string ReadPoints() {
    const int points[5][2] = {{8, 16}, {24, 16}, {8, 48}, {24, 48}, {48, 32}};
    std::string text;
    for (const auto& point : points) {
        unsigned char pixel[4] = {};
        emscripten_glReadPixels(point[0], point[1], 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        char entry[32];
        std::snprintf(entry, sizeof entry, "%d %d %d %d,", pixel[0], pixel[1], pixel[2], pixel[3]);
        text += entry;
    }
    return text + "error " + std::to_string(glGetError());
}

}  // namespace

int main() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.alpha = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    std::string result = "no WebGL 2 context";
    if (context > 0 && emscripten_webgl_make_context_current(context) == EMSCRIPTEN_RESULT_SUCCESS) {
        result = "Gl11Start failed";
        if (Gl11Start()) {
            DrawFrame();
            result = ReadPoints();
        }
    }
    EM_ASM({ document.documentElement.dataset.pixels = UTF8ToString($0); }, result.c_str());
    return 0;
}
