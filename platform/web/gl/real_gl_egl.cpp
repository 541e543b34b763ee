// The real calls natively: a GLES 3 context's calls looked up through EGL, for running the layer off a browser.
#include <cstdio>

#include <EGL/egl.h>

#include "platform/web/gl/real_gl.h"

RealGl Real;

bool LoadRealGl() {
#define MUZU_LOOK_UP_GLES_CALL(result, name, parameters)                                          \
    Real.name = reinterpret_cast<result(*) parameters>(eglGetProcAddress("gl" #name));           \
    if (!Real.name) {                                                                             \
        std::fprintf(stderr, "GL 1.1 layer: the GLES 3 context has no gl%s\n", #name);              \
        return false;                                                                             \
    }
    MUZU_REAL_GL_CALLS(MUZU_LOOK_UP_GLES_CALL)
#undef MUZU_LOOK_UP_GLES_CALL
    return true;
}
