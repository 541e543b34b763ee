// The real GL state the layer last set, so that a draw sends only what changed.
#pragma once

#include <array>
#include <optional>

#include <GL/gl.h>

#include "platform/web/gl/fixed_state.h"

// Every real state the layer sets goes through these calls, which send a value only when it differs from the
// one they last sent. The values are forgotten, and so sent again at their next use, where the real state may
// have moved under them:
// - Gl11Start, on a new context (also one made after the browser lost the old: a lost context ignores every call,
//   and the page never gets the same one back);
// - glFlush, the frame's end: between frames the page's own code uses the context (fences, the frame log's
//   read-back), so each frame starts from nothing known.
// Uniforms are not kept here: they belong to the layer's own programs, which nothing else uses.
void ForgetRealState();

void UseRealProgram(GLuint program);
void BindRealVertexArray(GLuint vertexArray);
void BindRealArrayBuffer(GLuint buffer);
void BindRealTexture(GLuint texture);
void SetRealViewport(const std::array<GLint, 4>& viewport);
// GL_BLEND, GL_DEPTH_TEST or GL_CULL_FACE.
void SetRealCapability(GLenum capability, bool on);
void SetRealBlendFunction(GLenum source, GLenum destination);
void SetRealCullFace(GLenum mode);
void SetRealFrontFace(GLenum mode);
void SetRealClearColour(const Colour& colour);

// True when value differs from what sent holds (or it holds nothing); sent then holds value.
template <typename T>
bool NeedsSending(std::optional<T>& sent, const T& value) {
    if (sent == value) return false;
    sent = value;
    return true;
}
