// The offline backend's GL context hooks over OSMesa: the context draws into memory, and each present hands
// the frame to a sink.
#include <cstring>
#include <numeric>
#include <vector>

#include <GL/osmesa.h>

#include "platform/screen_fit.h"
#include "platform/offline/state.h"
#include "platform/win32_core.h"

struct HGLRC__ {
    OSMesaContext context;
    int width;  // what the show draws into: the picture, or its smallest shape while no picture is wanted
    int height;
    std::vector<std::uint8_t> pixels;  // RGBA, bottom row first
    ScreenRect picture;                // where the drawing goes in a presented frame of another shape
    int frameWidth;
    int frameHeight;
    std::vector<std::uint8_t> framed;  // the presented frame around the drawing; empty when it is the drawing
    bool wholePicture;                 // drawing the picture itself, not its smallest shape
};

namespace {

// Draws at width by height from the next frame on.
void DrawAt(HGLRC context, int width, int height) {
    context->width = width;
    context->height = height;
    context->pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
}

// The whole picture from now on, with black, opaque bars around it when the frame has another shape: filled once,
// only the picture between them changes.
void DrawWholePicture(HGLRC context) {
    const ScreenRect& picture = context->picture;
    DrawAt(context, picture.width, picture.height);
    context->wholePicture = true;
    if (picture.width == context->frameWidth && picture.height == context->frameHeight) return;
    context->framed.assign(static_cast<std::size_t>(context->frameWidth) * context->frameHeight * 4, 0);
    for (std::size_t alpha = 3; alpha < context->framed.size(); alpha += 4) context->framed[alpha] = 255;
}

bool PicturesWanted() {
    const offline::State& state = offline::CurrentState();
    return state.framesPresented >= state.settings.picturesFrom;
}

}  // namespace

bool backend::CanChoosePixelFormat(HDC, const PIXELFORMATDESCRIPTOR&) {
    return !offline::CurrentState().settings.failures.choosePixelFormat;
}

bool backend::CanSetPixelFormat(HDC) { return !offline::CurrentState().settings.failures.setPixelFormat; }

// RGBA colour with a 24-bit depth buffer; the show uses no stencil.
HGLRC backend::CreateContext(HDC dc) {
    if (offline::CurrentState().settings.failures.createContext) return nullptr;
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
    if (!context) return nullptr;
    const int clientWidth = dc->window->clientWidth;
    const int clientHeight = dc->window->clientHeight;
    const auto& frame = offline::CurrentState().settings.frameSize;
    const int frameWidth = frame ? frame->width : clientWidth;
    const int frameHeight = frame ? frame->height : clientHeight;
    ScreenRect picture = FitKeepingShape(clientWidth, clientHeight, frameWidth, frameHeight);
    if (picture.width <= 0 || picture.height <= 0) picture = ScreenRect{0, 0, frameWidth, frameHeight};
    auto* made = new HGLRC__{context, 0, 0, {}, picture, frameWidth, frameHeight, {}, false};
    if (PicturesWanted()) {
        DrawWholePicture(made);
    } else {
        const int common = std::gcd(picture.width, picture.height);
        DrawAt(made, picture.width / common, picture.height / common);
    }
    return made;
}

// Draws into the context's pixels at their size, and tells the show that size.
bool backend::MakeContextCurrent(HDC dc, HGLRC context) {
    if (offline::CurrentState().settings.failures.makeCurrent) return false;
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

BOOL backend::Present(HDC dc, HGLRC current) {
    if (!current) return FALSE;
    glFinish();
    offline::State& state = offline::CurrentState();
    offline::HandOutSound();
    if (state.settings.frameSink) {
        const offline::Frame frame{state.framesPresented, state.clockMs, GetTickCount(), current->frameWidth,
                                   current->frameHeight, PicturesWanted() ? FramePixels(current) : nullptr};
        state.settings.frameSink(frame);
    }
    ++state.framesPresented;
    if (PicturesWanted() && !current->wholePicture) {
        DrawWholePicture(current);
        return backend::MakeContextCurrent(dc, current) ? TRUE : FALSE;
    }
    return TRUE;
}
