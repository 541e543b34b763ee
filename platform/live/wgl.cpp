// The live backend's GL context hooks over SDL's GL windows and contexts.
#include <cstdio>

#include "platform/live/frame_log.h"
#include "platform/live/frame_size.h"
#include "platform/live/live.h"
#include "platform/live/virtual_screen.h"

struct HGLRC__ {
    SDL_GLContext context;
    HWND window;
    live::VirtualScreen screen;  // used in the virtual display mode only
};

namespace {

// The virtual mode's off-screen frame, at the screen's own pixels where the renderer can draw them in time;
// WM_SIZE tells the show the size it draws at. Needs the context current: the renderer is asked by name.
void MakeVirtualScreen(live::NativeWindow& native, live::VirtualScreen& screen) {
    int screenWidth = 0, screenHeight = 0;
    SDL_GL_GetDrawableSize(native.sdl, &screenWidth, &screenHeight);
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* setting = SDL_getenv(live::FullscreenSizeVariable);
    const live::FrameSize frame = live::ChooseFullscreenFrame(native.frameWidth, native.frameHeight, screenWidth,
                                                              screenHeight, renderer, setting);
    if (frame.width == native.frameWidth && frame.height == native.frameHeight && screenHeight > frame.height)
        std::fprintf(stderr, "muzu: fullscreen draws %dx%d and scales it to the screen (renderer: %s; %s=native "
                     "draws the screen's own pixels)\n", frame.width, frame.height, renderer ? renderer : "unknown",
                     live::FullscreenSizeVariable);
    if (!screen.Create(frame.width, frame.height)) return;
    native.frameWidth = frame.width;
    native.frameHeight = frame.height;
    PostClientSize(native.window, frame.width, frame.height);
}

}  // namespace

bool backend::CanChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR& request) {
    return dc->window && request.iPixelType == PFD_TYPE_RGBA && (request.dwFlags & PFD_SUPPORT_OPENGL);
}

bool backend::CanSetPixelFormat(HDC dc) { return live::NativeOf(dc->window) != nullptr; }

HGLRC backend::CreateContext(HDC dc) {
    live::NativeWindow* native = live::NativeOf(dc->window);
    if (!native) return nullptr;
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    SDL_GLContext context = SDL_GL_CreateContext(native->sdl);
    if (!context) {
        std::fprintf(stderr, "muzu: cannot create a GL context: %s\n", SDL_GetError());
        return nullptr;
    }
    // The show's timer paces the frames; a swap never waits for the screen.
    SDL_GL_SetSwapInterval(0);
    // Creating a context does not make it current.
    SDL_GL_MakeCurrent(previousWindow, previous);
    return new HGLRC__{context, dc->window, {}};
}

bool backend::MakeContextCurrent(HDC dc, HGLRC context) {
    live::NativeWindow* native = live::NativeOf(dc->window);
    if (!native || context->window != dc->window) return false;
    if (SDL_GL_MakeCurrent(native->sdl, context->context) != 0) return false;
    if (native->scaled && !context->screen.Ready()) MakeVirtualScreen(*native, context->screen);
    return true;
}

void backend::ReleaseCurrentContext() { SDL_GL_MakeCurrent(nullptr, nullptr); }

void backend::DeleteContext(HGLRC context, bool) {
    // SDL leaves no context current when the current one is deleted; its frame objects go with it.
    SDL_GL_DeleteContext(context->context);
    delete context;
}

BOOL backend::Present(HDC dc, HGLRC current) {
    live::NativeWindow* native = live::NativeOf(dc->window);
    if (!native) return FALSE;
    if (current && current->window == dc->window && current->screen.Ready())
        current->screen.Present(native->sdl);
    else
        SDL_GL_SwapWindow(native->sdl);
    live::LogSwap();
    return TRUE;
}
