// The off-screen frame of the virtual display mode over GL framebuffer objects, shown with black bars.
#include "platform/live/virtual_screen.h"

#include <cstdio>

#include <GL/glext.h>

#include "platform/gl_call_table.h"

namespace {

// Framebuffer objects are not in GL 1.1's headers' link set: they come through SDL's loader.
#define MUZU_VIRTUAL_SCREEN_CALLS(X) \
    MUZU_GL_FRAMEBUFFER_CALLS(X)     \
    X(void, BlitFramebuffer,         \
      (GLint fromX0, GLint fromY0, GLint fromX1, GLint fromY1, GLint toX0, GLint toY0, GLint toX1, GLint toY1, \
       GLbitfield mask, GLenum filter))
MUZU_GL_CALL_TABLE(FramebufferCalls, MUZU_VIRTUAL_SCREEN_CALLS);

FramebufferCalls GL;

}  // namespace

namespace live {

bool VirtualScreen::Create(int frameWidth, int frameHeight) {
    if (const char* missing = GL.LoadAll(SDL_GL_GetProcAddress)) {
        std::fprintf(stderr, "muzu: GL has no framebuffer objects (no %s); the picture is not scaled to the screen\n",
                     missing);
        return false;
    }
    GL.GenRenderbuffers(1, &colour);
    GL.BindRenderbuffer(GL_RENDERBUFFER, colour);
    GL.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, frameWidth, frameHeight);
    GL.GenRenderbuffers(1, &depth);
    GL.BindRenderbuffer(GL_RENDERBUFFER, depth);
    GL.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, frameWidth, frameHeight);
    GL.BindRenderbuffer(GL_RENDERBUFFER, 0);
    GL.GenFramebuffers(1, &framebuffer);
    GL.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GL.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    GL.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (GL.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        std::fprintf(stderr, "muzu: the off-screen frame is incomplete; the picture is not scaled to the screen\n");
        GL.BindFramebuffer(GL_FRAMEBUFFER, 0);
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
    GL.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    GL.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    GL.BlitFramebuffer(0, 0, width, height, fit.x, fit.y, fit.x + fit.width, fit.y + fit.height, GL_COLOR_BUFFER_BIT,
                       GL_LINEAR);
    SDL_GL_SwapWindow(window);
    GL.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPopAttrib();
}

}  // namespace live
