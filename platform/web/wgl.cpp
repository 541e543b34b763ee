// The web backend's GL context hooks: a WebGL 2 context on the canvas with our GL 1.1 layer over it.
#include <cstdio>

#include <emscripten/html5.h>

#include "platform/web/gl/gl11.h"
#include "platform/web/web.h"

struct HGLRC__ {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context;
    HWND window;
    bool layerStarted;  // the GL 1.1 layer starts the first time the context is current
};

namespace {

constexpr const char* CanvasSelector = "#canvas";

bool MakeCurrent(HGLRC context) {
    return emscripten_webgl_make_context_current(context->context) == EMSCRIPTEN_RESULT_SUCCESS;
}

}  // namespace

bool backend::CanChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR& request) {
    return dc->window && request.iPixelType == PFD_TYPE_RGBA && (request.dwFlags & PFD_SUPPORT_OPENGL);
}

bool backend::CanSetPixelFormat(HDC dc) { return web::CanvasOf(dc->window) != nullptr; }

HGLRC backend::CreateContext(HDC dc) {
    if (!web::CanvasOf(dc->window)) return nullptr;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;  // an opaque canvas, as a window is
    // The show asks for no depth bits yet draws with the depth test, which Windows' drivers serve anyway.
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(CanvasSelector, &attributes);
    if (context <= 0) {
        std::fprintf(stderr, "muzu: the browser gives no WebGL 2 context (error %d)\n", static_cast<int>(context));
        return nullptr;
    }
    return new HGLRC__{context, dc->window, false};
}

bool backend::MakeContextCurrent(HDC dc, HGLRC context) {
    web::Canvas* canvas = web::CanvasOf(dc->window);
    if (!canvas || context->window != dc->window || !MakeCurrent(context)) return false;
    if (!context->layerStarted) {
        if (!Gl11Start()) {
            emscripten_webgl_make_context_current(0);
            return false;
        }
        context->layerStarted = true;
    }
    // The canvas is drawn at the device's pixels, and in fullscreen at the screen's area.
    PostClientSize(dc->window, canvas->width, canvas->height);
    return true;
}

void backend::ReleaseCurrentContext() { emscripten_webgl_make_context_current(0); }

void backend::DeleteContext(HGLRC context, bool current) {
    // The layer lets go of what it made while its context is current.
    if (context->layerStarted && (current || MakeCurrent(context))) {
        Gl11Stop();
        emscripten_webgl_make_context_current(0);
    }
    emscripten_webgl_destroy_context(context->context);
    delete context;
}

BOOL backend::Present(HDC dc, HGLRC current) {
    if (!web::CanvasOf(dc->window)) return FALSE;
    // The layer's batched vertices are drawn; the browser shows the canvas once the program gives it a turn.
    if (current) glFlush();
    muzu_page_presented();
    web::NotePresented();
    return TRUE;
}
