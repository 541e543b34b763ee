// Tables of GL calls found by name at run time, each declared from an X-macro list of its calls.
#pragma once

#include <GL/gl.h>

// A list names each call as X(return type, name without "gl", parameters). MUZU_GL_CALL_TABLE(Table, LIST)
// declares struct Table with one pointer per call, named as the list names it, and LoadAll(lookUp), which finds
// each call with lookUp("glName") and returns the name of the first one missing, or nullptr when all are there.
#define MUZU_GL_CALL_TABLE(table, list)          \
    struct table {                               \
        list(MUZU_GL_CALL_POINTER)               \
        template <typename LookUp>               \
        const char* LoadAll(LookUp lookUp) {     \
            list(MUZU_GL_CALL_LOOK_UP)           \
            return nullptr;                      \
        }                                        \
    }

#define MUZU_GL_CALL_POINTER(result, name, parameters) result(*name) parameters = nullptr;

#define MUZU_GL_CALL_LOOK_UP(result, name, parameters)                   \
    name = reinterpret_cast<result(*) parameters>(lookUp("gl" #name));  \
    if (!name) return "gl" #name;

// The framebuffer-object calls that make an off-screen frame (GL 3.0 and GLES 3 alike).
#define MUZU_GL_FRAMEBUFFER_CALLS(X)                                                                              \
    X(void, GenFramebuffers, (GLsizei count, GLuint * framebuffers))                                              \
    X(void, BindFramebuffer, (GLenum target, GLuint framebuffer))                                                 \
    X(void, GenRenderbuffers, (GLsizei count, GLuint * renderbuffers))                                            \
    X(void, BindRenderbuffer, (GLenum target, GLuint renderbuffer))                                               \
    X(void, RenderbufferStorage, (GLenum target, GLenum format, GLsizei width, GLsizei height))                   \
    X(void, FramebufferRenderbuffer, (GLenum target, GLenum attachment, GLenum renderbufferTarget, GLuint renderbuffer)) \
    X(GLenum, CheckFramebufferStatus, (GLenum target))
