// Pixel formats, WGL contexts and buffer swaps over SDL's GL windows and contexts.
#include <cstdio>

#include "platform/live/frame_log.h"
#include "platform/live/live.h"
#include "platform/live/virtual_screen.h"

struct HGLRC__ {
    SDL_GLContext context;
    HWND window;
    live::VirtualScreen screen;  // used in the virtual display mode only
};

namespace {

// The one format there is: double-buffered RGBA with a depth buffer, for drawing GL into a window.
constexpr int kOnlyFormat = 1;

HGLRC CurrentContext = nullptr;

}  // namespace

void live::ChooseGLAttributes() {
    // A compatibility context: the show draws in OpenGL 1.1's immediate mode.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The show asks for no depth bits yet draws with the depth test, which Windows' drivers serve anyway.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request) {
    if (!dc || !dc->window || !request) return 0;
    if (request->iPixelType != PFD_TYPE_RGBA || !(request->dwFlags & PFD_SUPPORT_OPENGL)) return 0;
    return kOnlyFormat;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*) {
    if (!dc || !live::NativeOf(dc->window) || format != kOnlyFormat) return FALSE;
    // A window's pixel format is set once.
    if (dc->pixelFormat != 0 && dc->pixelFormat != format) return FALSE;
    dc->pixelFormat = format;
    return TRUE;
}

HGLRC wglCreateContext(HDC dc) {
    live::NativeWindow* native = dc ? live::NativeOf(dc->window) : nullptr;
    if (!native || dc->pixelFormat == 0) return nullptr;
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

BOOL wglMakeCurrent(HDC dc, HGLRC context) {
    if (!context) {
        SDL_GL_MakeCurrent(nullptr, nullptr);
        CurrentContext = nullptr;
        return TRUE;
    }
    live::NativeWindow* native = dc ? live::NativeOf(dc->window) : nullptr;
    if (!native || context->window != dc->window) return FALSE;
    if (SDL_GL_MakeCurrent(native->sdl, context->context) != 0) return FALSE;
    CurrentContext = context;
    if (native->scaled && !context->screen.Ready())
        context->screen.Create(native->virtualWidth, native->virtualHeight);
    return TRUE;
}

BOOL wglDeleteContext(HGLRC context) {
    if (!context) return FALSE;
    // SDL leaves no context current when the current one is deleted; its frame objects go with it.
    SDL_GL_DeleteContext(context->context);
    if (CurrentContext == context) CurrentContext = nullptr;
    delete context;
    return TRUE;
}

BOOL SwapBuffers(HDC dc) {
    live::NativeWindow* native = dc ? live::NativeOf(dc->window) : nullptr;
    if (!native) return FALSE;
    if (CurrentContext && CurrentContext->window == dc->window && CurrentContext->screen.Ready())
        CurrentContext->screen.Present(native->sdl);
    else
        SDL_GL_SwapWindow(native->sdl);
    live::LogSwap();
    return TRUE;
}
