// The real calls natively: a GLES 3 context's calls looked up through EGL, for running the layer off a browser.
#include <cstdio>

#include <EGL/egl.h>

#include "platform/web/gl/real_gl.h"

RealGl Real;

bool LoadRealGl() {
    const char* missing = Real.LoadAll(eglGetProcAddress);
    if (missing) std::fprintf(stderr, "GL 1.1 layer: the GLES 3 context has no %s\n", missing);
    return !missing;
}
