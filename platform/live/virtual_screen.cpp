// The off-screen frame of the virtual display mode over GL framebuffer objects, shown with black bars.
#include "platform/live/virtual_screen.h"

#include <cstdio>

#include <GL/glext.h>

namespace {

// Framebuffer objects are not in GL 1.1's headers' link set: they come through SDL's loader.
struct FramebufferCalls {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;

    bool Load() {
        genFramebuffers = reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(SDL_GL_GetProcAddress("glGenFramebuffers"));
        bindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(SDL_GL_GetProcAddress("glBindFramebuffer"));
        genRenderbuffers = reinterpret_cast<PFNGLGENRENDERBUFFERSPROC>(SDL_GL_GetProcAddress("glGenRenderbuffers"));
        bindRenderbuffer = reinterpret_cast<PFNGLBINDRENDERBUFFERPROC>(SDL_GL_GetProcAddress("glBindRenderbuffer"));
        renderbufferStorage =
            reinterpret_cast<PFNGLRENDERBUFFERSTORAGEPROC>(SDL_GL_GetProcAddress("glRenderbufferStorage"));
        framebufferRenderbuffer =
            reinterpret_cast<PFNGLFRAMEBUFFERRENDERBUFFERPROC>(SDL_GL_GetProcAddress("glFramebufferRenderbuffer"));
        checkFramebufferStatus =
            reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(SDL_GL_GetProcAddress("glCheckFramebufferStatus"));
        blitFramebuffer = reinterpret_cast<PFNGLBLITFRAMEBUFFERPROC>(SDL_GL_GetProcAddress("glBlitFramebuffer"));
        return genFramebuffers && bindFramebuffer && genRenderbuffers && bindRenderbuffer && renderbufferStorage &&
               framebufferRenderbuffer && checkFramebufferStatus && blitFramebuffer;
    }
};

FramebufferCalls GL;

}  // namespace

namespace live {

bool VirtualScreen::Create(int frameWidth, int frameHeight) {
    if (!GL.Load()) {
        std::fprintf(stderr, "muzu: GL has no framebuffer objects; the picture is not scaled to the screen\n");
        return false;
    }
    GL.genRenderbuffers(1, &colour);
    GL.bindRenderbuffer(GL_RENDERBUFFER, colour);
    GL.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, frameWidth, frameHeight);
    GL.genRenderbuffers(1, &depth);
    GL.bindRenderbuffer(GL_RENDERBUFFER, depth);
    GL.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, frameWidth, frameHeight);
    GL.bindRenderbuffer(GL_RENDERBUFFER, 0);
    GL.genFramebuffers(1, &framebuffer);
    GL.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GL.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    GL.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (GL.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        std::fprintf(stderr, "muzu: the off-screen frame is incomplete; the picture is not scaled to the screen\n");
        GL.bindFramebuffer(GL_FRAMEBUFFER, 0);
        framebuffer = 0;
        return false;
    }
    width = frameWidth;
    height = frameHeight;
    // A new context's viewport and scissor box cover the window it is first made current on; here the
    // show's window is the off-screen frame, not the screen.
    glViewport(0, 0, width, height);
    glScissor(0, 0, width, height);
    return true;
}

void VirtualScreen::Present(SDL_Window* window) {
    int screenWidth = 0, screenHeight = 0;
    SDL_GL_GetDrawableSize(window, &screenWidth, &screenHeight);
    const ScreenRect fit = FitKeepingShape(width, height, screenWidth, screenHeight);
    // The show's own state is put back exactly: the clear colour, the colour mask and the scissor test.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    GL.bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    GL.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    GL.blitFramebuffer(0, 0, width, height, fit.x, fit.y, fit.x + fit.width, fit.y + fit.height, GL_COLOR_BUFFER_BIT,
                       GL_LINEAR);
    SDL_GL_SwapWindow(window);
    GL.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPopAttrib();
}

}  // namespace live
