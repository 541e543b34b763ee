// EGL on Mesa's surfaceless platform: a configless GLES 3 context made current without a surface, drawing
// into a framebuffer object. Its few calls are looked up through EGL under names of their own, since the
// program's gl names are the layer's.
#include "tests/platform/web_gl/gles_frame.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include <EGL/eglext.h>
#include <GL/gl.h>

#include "platform/gl_call_table.h"

namespace {

// Each X entry gives a call's return type, name and parameter list: the shared framebuffer calls
// plus the five this frame also needs.
#define MUZU_GLES_FRAME_CALLS(X)                                                                  \
    MUZU_GL_FRAMEBUFFER_CALLS(X)                                                                  \
    X(void, DeleteFramebuffers, (GLsizei count, const GLuint* framebuffers))                      \
    X(void, DeleteRenderbuffers, (GLsizei count, const GLuint* renderbuffers))                    \
    X(void, Viewport, (GLint x, GLint y, GLsizei width, GLsizei height))                          \
    X(void, Finish, (void))                                                                       \
    X(void, ReadPixels, (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels))
// FrameCalls is built from that list; the code below uses it through LoadAll and through members
// named after each entry.
MUZU_GL_CALL_TABLE(FrameCalls, MUZU_GLES_FRAME_CALLS);

// The table is filled once, on first use. If LoadAll names a call EGL lacks, the static's
// initialisation throws, and by the language's rules the next call tries the lookup again.
const FrameCalls& Calls() {
    static const FrameCalls calls = [] {
        FrameCalls found;
        if (const char* missing = found.LoadAll(eglGetProcAddress))
            throw std::runtime_error(std::string("EGL has no ") + missing);
        return found;
    }();
    return calls;
}

// Appends the pending EGL error as hex with a 0x prefix, padded to six characters, so 12300 reads
// 0x300c.
[[noreturn]] void Fail(const char* what) {
    char error[16];
    std::snprintf(error, sizeof error, "%#06x", static_cast<unsigned>(eglGetError()));
    throw std::runtime_error(std::string(what) + " (EGL error " + error + ")");
}

// One display per process, initialised on first use and shared by every GlesFrame; any failure
// throws through Fail, and the static is left unset so a later call retries.
EGLDisplay SurfacelessDisplay() {
    static const EGLDisplay display = [] {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) Fail("EGL has no eglGetPlatformDisplayEXT");
        EGLDisplay found = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (found == EGL_NO_DISPLAY || !eglInitialize(found, nullptr, nullptr)) Fail("no surfaceless EGL display");
        return found;
    }();
    return display;
}

}  // namespace

GlesFrame::GlesFrame(int w, int h) : width(w), height(h), display(SurfacelessDisplay()) {
    // The API must be bound before eglCreateContext, which creates a context of the bound API;
    // otherwise it would not be a GLES one.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) Fail("EGL cannot bind GLES");
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) Fail("no GLES 3 context");
    // The context must be current before any FrameCalls call, since those act on whichever context
    // is current.
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) Fail("the GLES 3 context is not current");
    const FrameCalls& gl = Calls();
    // renderbuffers[0] becomes the colour buffer and renderbuffers[1] the depth buffer, both width
    // by height, matching the field's comment.
    gl.GenRenderbuffers(2, renderbuffers);
    gl.BindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl.BindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl.GenFramebuffers(1, &framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[0]);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[1]);
    // An incomplete framebuffer would make every later draw and read fail, so it is reported at
    // construction instead.
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("the off-screen frame is incomplete");
    gl.Viewport(0, 0, width, height);
}

GlesFrame::~GlesFrame() {
    // The deletes only reach this frame's objects while its own context is current, so they are
    // skipped if that fails; the context is released and destroyed either way.
    if (MakeCurrent()) {
        Calls().DeleteFramebuffers(1, &framebuffer);
        Calls().DeleteRenderbuffers(2, renderbuffers);
    }
    ReleaseCurrent();
    eglDestroyContext(display, context);
}

bool GlesFrame::MakeCurrent() { return eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context); }

void GlesFrame::ReleaseCurrent() {
    // Static, so it cannot use an instance's display; the shared surfaceless display is the same
    // one every frame holds.
    eglMakeCurrent(SurfacelessDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

std::vector<std::uint8_t> GlesFrame::BottomUpPixels() const {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    // Finish waits for all queued drawing first. The read takes whichever framebuffer is bound in
    // the current context, so this frame's context should be current.
    Calls().Finish();
    // GL returns the rows bottom first. Rows of 4-byte pixels already meet the default pack
    // alignment of 4, so the buffer needs no row padding.
    Calls().ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

std::uint32_t GlesFrame::PixelAt(int x, int y) const {
    std::uint8_t pixel[4];
    Calls().Finish();
    // GL counts rows from the bottom: with a height of 8, y = 0 reads row 7.
    Calls().ReadPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // Bytes 0xff, 0x00, 0x80, 0x40 pack to 0xff008040.
    return static_cast<std::uint32_t>(pixel[0]) << 24 | static_cast<std::uint32_t>(pixel[1]) << 16 |
           static_cast<std::uint32_t>(pixel[2]) << 8 | pixel[3];
}
