// The WGL calls, once for every backend: the one pixel format, its set-once rule and the current context,
// over the backend's native context hooks.
#include "platform/backend.h"
#include "platform/win32_core.h"

namespace {

// The one format there is: double-buffered RGBA with a depth buffer, for drawing GL into a window.
constexpr int OnlyPixelFormat = 1;

HGLRC CurrentContext = nullptr;

}  // namespace

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request) {
    if (!dc || !request || !backend::CanChoosePixelFormat(dc, *request)) return 0;
    return OnlyPixelFormat;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*) {
    if (!dc || format != OnlyPixelFormat || !backend::CanSetPixelFormat(dc)) return FALSE;
    // A window's pixel format is set once.
    if (dc->pixelFormat != 0 && dc->pixelFormat != format) return FALSE;
    dc->pixelFormat = format;
    return TRUE;
}

HGLRC wglCreateContext(HDC dc) {
    if (!dc || !dc->window || dc->pixelFormat != OnlyPixelFormat) return nullptr;
    return backend::CreateContext(dc);
}

BOOL wglMakeCurrent(HDC dc, HGLRC context) {
    if (!context) {
        backend::ReleaseCurrentContext();
        CurrentContext = nullptr;
        return TRUE;
    }
    if (!dc || !backend::MakeContextCurrent(dc, context)) return FALSE;
    CurrentContext = context;
    return TRUE;
}

BOOL wglDeleteContext(HGLRC context) {
    if (!context) return FALSE;
    const bool current = context == CurrentContext;
    backend::DeleteContext(context, current);
    if (current) CurrentContext = nullptr;
    return TRUE;
}

BOOL SwapBuffers(HDC dc) {
    if (!dc) return FALSE;
    return backend::Present(dc, CurrentContext);
}
