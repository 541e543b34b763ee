// Pixel formats and WGL over OSMesa: the context draws into memory, and SwapBuffers hands the frame to a sink.
#include <vector>

#include <GL/osmesa.h>

#include "platform/offline/state.h"
#include "platform/win32_core.h"

struct HGLRC__ {
    OSMesaContext context;
    int width;
    int height;
    std::vector<std::uint8_t> pixels;  // RGBA, bottom row first
};

namespace {

// The one format offered: RGBA colour with a 24-bit depth buffer, double-buffered; the show uses no stencil.
constexpr int OnlyPixelFormat = 1;

HGLRC CurrentContext = nullptr;

}  // namespace

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request) {
    if (!dc || !request || offline::CurrentState().settings.failChoosePixelFormat) return 0;
    return OnlyPixelFormat;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*) {
    if (!dc || format != OnlyPixelFormat || offline::CurrentState().settings.failSetPixelFormat) return FALSE;
    dc->pixelFormat = format;
    return TRUE;
}

HGLRC wglCreateContext(HDC dc) {
    if (!dc || !dc->window || dc->pixelFormat != OnlyPixelFormat) return nullptr;
    if (offline::CurrentState().settings.failCreateContext) return nullptr;
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
    if (!context) return nullptr;
    const int width = dc->window->clientWidth;
    const int height = dc->window->clientHeight;
    return new HGLRC__{context, width, height,
                       std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
}

BOOL wglMakeCurrent(HDC dc, HGLRC context) {
    if (!context) {
        OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
        CurrentContext = nullptr;
        return TRUE;
    }
    if (!dc || offline::CurrentState().settings.failMakeCurrent) return FALSE;
    if (!OSMesaMakeCurrent(context->context, context->pixels.data(), GL_UNSIGNED_BYTE, context->width,
                           context->height))
        return FALSE;
    CurrentContext = context;
    return TRUE;
}

BOOL wglDeleteContext(HGLRC context) {
    if (!context) return FALSE;
    if (context == CurrentContext) wglMakeCurrent(nullptr, nullptr);
    OSMesaDestroyContext(context->context);
    delete context;
    return TRUE;
}

BOOL SwapBuffers(HDC dc) {
    if (!dc || !CurrentContext) return FALSE;
    glFinish();
    offline::State& state = offline::CurrentState();
    offline::HandOutSound();
    if (state.settings.frameSink) {
        const offline::Frame frame{state.framesPresented, state.clockMs, GetTickCount(), CurrentContext->width,
                                   CurrentContext->height, CurrentContext->pixels.data()};
        state.settings.frameSink(frame);
    }
    ++state.framesPresented;
    return TRUE;
}
