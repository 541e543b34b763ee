// Clearing, flushing, the viewport, the attribute stack, display-list names and the error flag.
#include "platform/web/gl/layer.h"
#include "platform/web/gl/real_gl.h"
#include "platform/web/gl/real_state.h"

void glClear(GLbitfield mask) {
    if (!OutsideBeginEnd()) return;
    if (mask & ~(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_ACCUM_BUFFER_BIT))
        return RecordError(GL_INVALID_VALUE);
    DrawBatch();
    ClearBuffers(mask & ~GL_ACCUM_BUFFER_BIT);  // the context has no accumulation buffer
}

void glClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
    ChangeState(Layer.state.colourBuffer.clearColour, ClampedColour(red, green, blue, alpha));
}

void glFlush() {
    if (!OutsideBeginEnd()) return;
    DrawBatch();
    Real.Flush();
    ForgetRealState();  // the frame's end
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    if (width < 0 || height < 0) return RecordError(GL_INVALID_VALUE);
    ChangeState(Layer.state.viewport, std::array<GLint, 4>{x, y, width, height});
}

void glPushAttrib(GLbitfield mask) {
    if (OutsideBeginEnd()) RecordError(Layer.attributes.Push(Layer.state, mask));
}

void glPopAttrib() {
    if (!OutsideBeginEnd()) return;
    DrawBatch();
    RecordError(Layer.attributes.Pop(Layer.state));
}

// Names only, and never compiled, called or deleted: the show's mesh record reserves one at construction, as it
// does on every platform, and draws nothing from it. The call stays so that the same show runs here.
GLuint glGenLists(GLsizei range) {
    if (!OutsideBeginEnd()) return 0;
    if (range < 0) {
        RecordError(GL_INVALID_VALUE);
        return 0;
    }
    if (range == 0) return 0;
    const GLuint first = Layer.nextListName;
    Layer.nextListName += static_cast<GLuint>(range);
    return first;
}

// The layer's own error first, then the real context's.
GLenum glGetError() {
    const GLenum error = Layer.error;
    Layer.error = GL_NO_ERROR;
    return error != GL_NO_ERROR ? error : Real.GetError();
}
