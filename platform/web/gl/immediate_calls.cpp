// glBegin, glEnd and the vertex data between them: each vertex leaves here in eye space with the current
// colour and its texture coordinates through the texture matrix.
#include "platform/web/gl/layer.h"

namespace {

// By mode, from GL_POINTS (0) to GL_POLYGON (9).
const char* const PrimitiveNames[] = {"GL_POINTS",         "GL_LINES",          "GL_LINE_LOOP",    "GL_LINE_STRIP",
                                      "GL_TRIANGLES",      "GL_TRIANGLE_STRIP", "GL_TRIANGLE_FAN", "GL_QUADS",
                                      "GL_QUAD_STRIP",     "GL_POLYGON"};

}  // namespace

void glBegin(GLenum mode) {
    if (!OutsideBeginEnd()) return;
    if (mode > GL_POLYGON) {
        RecordError(GL_INVALID_ENUM);
        return;
    }
    if (mode != GL_QUADS)
        SayOnce(std::string("GL 1.1 layer: glBegin(") + PrimitiveNames[mode] + ") is not drawn: only quads are");
    Layer.insideBegin = true;
    Layer.primitive = mode;
    Layer.quads.Begin();
}

void glEnd() {
    if (!Layer.insideBegin) {
        RecordError(GL_INVALID_OPERATION);
        return;
    }
    Layer.quads.End();
    Layer.insideBegin = false;
}

void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
    Layer.state.current.colour = Colour{red, green, blue, alpha};
}

void glTexCoord2f(GLfloat s, GLfloat t) { Layer.state.current.texCoord = {s, t, 0.0f, 1.0f}; }

// Only quads are drawn: the one primitive the show uses. Vertices of other primitives are dropped (glBegin says so).
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    if (!Layer.insideBegin || Layer.primitive != GL_QUADS) return;
    const Vector4 eye = Transform(Layer.matrices.modelview.Top(), Vector4{x, y, z, 1.0f});
    const Vector4 texCoord = Transform(Layer.matrices.texture.Top(), Layer.state.current.texCoord);
    const Colour& colour = Layer.state.current.colour;
    Layer.quads.Add(BatchVertex{{eye[0], eye[1], eye[2], eye[3]},
                                {colour[0], colour[1], colour[2], colour[3]},
                                {texCoord[0], texCoord[1], texCoord[3]}},
                    Layer.batch);
}

void glVertex2f(GLfloat x, GLfloat y) { glVertex3f(x, y, 0.0f); }
