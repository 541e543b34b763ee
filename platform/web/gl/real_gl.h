// The real GL calls under the layer (WebGL 2 in a browser, GLES 3 natively), reached through a table: the
// layer itself owns the GL 1.1 names, so the real calls cannot be called by those names.
#pragma once

#include <GL/gl.h>

#include "platform/gl_call_table.h"

// Every real call the layer makes, as gl_call_table.h lists calls.
#define MUZU_REAL_GL_CALLS(X)                                                                                   \
    X(void, AttachShader, (GLuint program, GLuint shader))                                                      \
    X(void, BindBuffer, (GLenum target, GLuint buffer))                                                         \
    X(void, BindTexture, (GLenum target, GLuint texture))                                                       \
    X(void, BindVertexArray, (GLuint array))                                                                    \
    X(void, BlendFunc, (GLenum source, GLenum destination))                                                     \
    X(void, BufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage))                       \
    X(void, Clear, (GLbitfield mask))                                                                           \
    X(void, ClearColor, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha))                              \
    X(void, CompileShader, (GLuint shader))                                                                     \
    X(GLuint, CreateProgram, (void))                                                                            \
    X(GLuint, CreateShader, (GLenum type))                                                                      \
    X(void, CullFace, (GLenum mode))                                                                            \
    X(void, DeleteBuffers, (GLsizei count, const GLuint* buffers))                                              \
    X(void, DeleteProgram, (GLuint program))                                                                    \
    X(void, DeleteShader, (GLuint shader))                                                                      \
    X(void, DeleteVertexArrays, (GLsizei count, const GLuint* arrays))                                          \
    X(void, Disable, (GLenum capability))                                                                       \
    X(void, DrawArrays, (GLenum mode, GLint first, GLsizei count))                                              \
    X(void, Enable, (GLenum capability))                                                                        \
    X(void, EnableVertexAttribArray, (GLuint index))                                                            \
    X(void, Flush, (void))                                                                                      \
    X(void, FrontFace, (GLenum mode))                                                                           \
    X(void, GenBuffers, (GLsizei count, GLuint * buffers))                                                      \
    X(void, GenTextures, (GLsizei count, GLuint * textures))                                                    \
    X(void, GenVertexArrays, (GLsizei count, GLuint * arrays))                                                  \
    X(GLenum, GetError, (void))                                                                                 \
    X(void, GetIntegerv, (GLenum name, GLint * values))                                                         \
    X(void, GetProgramInfoLog, (GLuint program, GLsizei size, GLsizei * length, GLchar * log))                  \
    X(void, GetProgramiv, (GLuint program, GLenum name, GLint * value))                                         \
    X(void, GetShaderInfoLog, (GLuint shader, GLsizei size, GLsizei * length, GLchar * log))                    \
    X(void, GetShaderiv, (GLuint shader, GLenum name, GLint * value))                                           \
    X(GLint, GetUniformLocation, (GLuint program, const GLchar* name))                                          \
    X(void, LinkProgram, (GLuint program))                                                                      \
    X(void, PixelStorei, (GLenum name, GLint value))                                                            \
    X(void, ShaderSource, (GLuint shader, GLsizei count, const GLchar* const* sources, const GLint* lengths))  \
    X(void, TexImage2D, (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,       \
                         GLint border, GLenum format, GLenum type, const void* pixels))                         \
    X(void, TexParameteri, (GLenum target, GLenum name, GLint value))                                           \
    X(void, Uniform1f, (GLint location, GLfloat value))                                                         \
    X(void, Uniform4fv, (GLint location, GLsizei count, const GLfloat* value))                                  \
    X(void, UniformMatrix4fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value))       \
    X(void, UseProgram, (GLuint program))                                                                       \
    X(void, VertexAttribPointer,                                                                                \
      (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* offset))        \
    X(void, Viewport, (GLint x, GLint y, GLsizei width, GLsizei height))

// RealGl gets one member per entry of the list, named without the gl prefix and called as
// Real.Clear(mask). real_gl_web.cpp assigns each member from the emscripten_gl function of the
// same name, and real_gl_egl.cpp fills them all through LoadAll with eglGetProcAddress, which
// yields the first name it cannot find or null when all are found. A real call the layer newly
// makes must be added to the list, or neither loader supplies it; the browser build also declares
// an emscripten_gl function for every name on it.
MUZU_GL_CALL_TABLE(RealGl, MUZU_REAL_GL_CALLS);

// The table the layer calls through, filled by LoadRealGl.
extern RealGl Real;

// Fills Real from the platform's GL (one source file per platform); false, naming the first call that is
// missing on stderr, if the platform lacks one.
bool LoadRealGl();
