// The offline backend's GL context hooks over OSMesa: the context draws into memory, and each present hands
// the frame to a sink.
#include <cstring>
#include <vector>

#include <GL/osmesa.h>

#include "platform/screen_fit.h"
#include "platform/offline/state.h"
#include "platform/win32_core.h"

struct HGLRC__ {
    OSMesaContext context;
    int width;  // what the show draws into
    int height;
    std::vector<std::uint8_t> pixels;  // RGBA, bottom row first
    ScreenRect picture;                // where the drawing goes in a presented frame of another shape
    int frameWidth;
    int frameHeight;
    std::vector<std::uint8_t> framed;  // the presented frame around the drawing; empty when it is the drawing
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
    const int clientWidth = dc->window->clientWidth;
    const int clientHeight = dc->window->clientHeight;
    const auto& frame = offline::CurrentState().settings.frameSize;
    const int frameWidth = frame ? frame->width : clientWidth;
    const int frameHeight = frame ? frame->height : clientHeight;
    ScreenRect picture = FitKeepingShape(clientWidth, clientHeight, frameWidth, frameHeight);
    if (picture.width <= 0 || picture.height <= 0) picture = ScreenRect{0, 0, frameWidth, frameHeight};
    auto* made = new HGLRC__{context, picture.width, picture.height,
                             std::vector<std::uint8_t>(static_cast<std::size_t>(picture.width) * picture.height * 4),
                             picture, frameWidth, frameHeight, {}};
    // Black, opaque bars: filled once, only the picture between them changes.
    if (picture.width != frameWidth || picture.height != frameHeight) {
        made->framed.resize(static_cast<std::size_t>(frameWidth) * frameHeight * 4, 0);
        for (std::size_t alpha = 3; alpha < made->framed.size(); alpha += 4) made->framed[alpha] = 255;
    }
    return made;
}

bool backend::MakeContextCurrent(HDC dc, HGLRC context) {
    if (offline::CurrentState().settings.failMakeCurrent) return false;
    if (!OSMesaMakeCurrent(context->context, context->pixels.data(), GL_UNSIGNED_BYTE, context->width,
                           context->height))
        return false;
    // The show records its size only from a WM_SIZE that comes once its context exists.
    PostClientSize(dc->window, context->width, context->height);
    return true;
}

namespace {

// The presented frame: the drawing itself, or the drawing copied between the bars.
const std::uint8_t* FramePixels(HGLRC context) {
    if (context->framed.empty()) return context->pixels.data();
    const std::size_t row = static_cast<std::size_t>(context->width) * 4;
    const int bottom = context->frameHeight - context->picture.y - context->height;  // rows are stored bottom first
    for (int y = 0; y < context->height; ++y) {
        const std::size_t at = static_cast<std::size_t>(bottom + y) * context->frameWidth + context->picture.x;
        std::memcpy(&context->framed[at * 4], &context->pixels[y * row], row);
    }
    return context->framed.data();
}

}  // namespace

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
        const offline::Frame frame{state.framesPresented, state.clockMs, GetTickCount(), current->frameWidth,
                                   current->frameHeight, FramePixels(current)};
        state.settings.frameSink(frame);
    }
    ++state.framesPresented;
    return TRUE;
}
