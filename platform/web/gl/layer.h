// The layer's one record: the GL 1.1 state, its stacks, the vertices gathered for the next draw, and GL's
// error flag; and the steps every call shares.
#pragma once

#include <set>
#include <string>
#include <vector>

#include <GL/gl.h>

#include "platform/web/gl/fixed_state.h"
#include "platform/web/gl/matrix_stacks.h"
#include "platform/web/gl/renderer.h"
#include "platform/web/gl/quad_assembler.h"

struct Gl11Layer {
    FixedState state;
    AttributeStack attributes;
    MatrixStacks matrices;
    bool insideBegin = false;  // between glBegin and glEnd
    GLenum primitive = GL_QUADS;
    QuadAssembler quads;
    std::vector<BatchVertex> batch;  // triangles not yet drawn, gathered under the current drawing state
    GLenum error = GL_NO_ERROR;      // the first error not yet read by glGetError
    GLint unpackAlignment = 4;       // how texture rows are padded, kept for converting them
    GLuint nextListName = 1;
    std::set<std::string> said;      // what SayOnce has written
};

extern Gl11Layer Layer;

// Puts the layer back to GL's initial state, as a new context has it.
void ResetLayer();

// Keeps the first error until glGetError reads it, as GL does.
void RecordError(GLenum error);

// Writes message on stderr (the page's console) the first time it comes: what the layer leaves out of the
// picture is said once, not at every draw.
void SayOnce(const std::string& message);

// Between glBegin and glEnd GL takes only vertex data: false there, with GL_INVALID_OPERATION.
bool OutsideBeginEnd();

// Sets one value of the drawing state; what was gathered under the old value is drawn first. Ignored, with
// GL_INVALID_OPERATION, between glBegin and glEnd.
template <typename T>
void ChangeState(T& field, const T& value) {
    if (!OutsideBeginEnd() || field == value) return;
    DrawBatch();
    field = value;
}
