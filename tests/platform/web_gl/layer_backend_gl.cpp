// The offline backend's GL context hooks over the GL 1.1 layer on a GLES 3 context, in place of its OSMesa
// ones: the same show, clock and sound, drawn through the layer. Frames are the window's size.
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/offline/state.h"
#include "platform/web/gl/gl11.h"
#include "platform/win32_core.h"
#include "tests/platform/web_gl/gles_frame.h"

struct HGLRC__ {
    std::unique_ptr<GlesFrame> frame;
    bool started = false;  // the layer runs on it
};

bool backend::CanChoosePixelFormat(HDC, const PIXELFORMATDESCRIPTOR&) { return true; }

bool backend::CanSetPixelFormat(HDC) { return true; }

HGLRC backend::CreateContext(HDC dc) {
    try {
        return new HGLRC__{std::make_unique<GlesFrame>(dc->window->clientWidth, dc->window->clientHeight)};
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return nullptr;
    }
}

bool backend::MakeContextCurrent(HDC dc, HGLRC context) {
    if (!context->frame->MakeCurrent()) return false;
    if (!context->started) {
        if (!Gl11Start()) return false;
        context->started = true;
    }
    PostClientSize(dc->window, context->frame->Width(), context->frame->Height());
    return true;
}

void backend::ReleaseCurrentContext() { GlesFrame::ReleaseCurrent(); }

// Made current (again) to free the layer's objects; none is current afterwards either way.
void backend::DeleteContext(HGLRC context, bool) {
    if (context->started && context->frame->MakeCurrent()) Gl11Stop();
    delete context;
}

BOOL backend::Present(HDC, HGLRC current) {
    if (!current) return FALSE;
    glFlush();
    offline::State& state = offline::CurrentState();
    offline::HandOutSound();
    if (state.settings.frameSink) {
        const std::vector<std::uint8_t> pixels = current->frame->BottomUpPixels();
        const offline::Frame frame{state.framesPresented, state.clockMs, GetTickCount(), current->frame->Width(),
                                   current->frame->Height(), pixels.data()};
        state.settings.frameSink(frame);
    }
    ++state.framesPresented;
    return TRUE;
}
