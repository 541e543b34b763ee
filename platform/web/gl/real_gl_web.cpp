// The real calls in a browser: emscripten's WebGL 2 calls under their emscripten_gl names, which stay free
// while the layer owns the gl names.
#include "platform/web/gl/real_gl.h"

#ifdef __EMSCRIPTEN_PTHREADS__
#error "with threads the emscripten_gl names are proxies that may call the layer's own gl names"
#endif

extern "C" {
#define MUZU_DECLARE_WEBGL_CALL(result, name, parameters) result emscripten_gl##name parameters;
MUZU_REAL_GL_CALLS(MUZU_DECLARE_WEBGL_CALL)
#undef MUZU_DECLARE_WEBGL_CALL
}

RealGl Real;

bool LoadRealGl() {
#define MUZU_TAKE_WEBGL_CALL(result, name, parameters) Real.name = emscripten_gl##name;
    MUZU_REAL_GL_CALLS(MUZU_TAKE_WEBGL_CALL)
#undef MUZU_TAKE_WEBGL_CALL
    return true;
}
