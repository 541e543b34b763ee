// The offline backend's GL context hooks over OSMesa: the context draws into memory, and each present hands
// the frame to a sink.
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

bool backend::CanChoosePixelFormat(HDC, const PIXELFORMATDESCRIPTOR&) {
    return !offline::CurrentState().settings.failChoosePixelFormat;
}

bool backend::CanSetPixelFormat(HDC) { return !offline::CurrentState().settings.failSetPixelFormat; }

// RGBA colour with a 24-bit depth buffer; the show uses no stencil.
HGLRC backend::CreateContext(HDC dc) {
    if (offline::CurrentState().settings.failCreateContext) return nullptr;
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
    if (!context) return nullptr;
    const int width = dc->window->clientWidth;
    const int height = dc->window->clientHeight;
    return new HGLRC__{context, width, height,
                       std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
}

bool backend::MakeContextCurrent(HDC, HGLRC context) {
    if (offline::CurrentState().settings.failMakeCurrent) return false;
    return OSMesaMakeCurrent(context->context, context->pixels.data(), GL_UNSIGNED_BYTE, context->width,
                             context->height);
}

void backend::ReleaseCurrentContext() { OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0); }

void backend::DeleteContext(HGLRC context, bool current) {
    if (current) ReleaseCurrentContext();
    OSMesaDestroyContext(context->context);
    delete context;
}

BOOL backend::Present(HDC, HGLRC current) {
    if (!current) return FALSE;
    glFinish();
    offline::State& state = offline::CurrentState();
    offline::HandOutSound();
    if (state.settings.frameSink) {
        const offline::Frame frame{state.framesPresented, state.clockMs, GetTickCount(), current->width,
                                   current->height, current->pixels.data()};
        state.settings.frameSink(frame);
    }
    ++state.framesPresented;
    return TRUE;
}
