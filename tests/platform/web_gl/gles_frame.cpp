// EGL on Mesa's surfaceless platform: a configless GLES 3 context made current without a surface, drawing
// into a framebuffer object. Its few calls are looked up through EGL under names of their own, since the
// program's gl names are the layer's.
#include "tests/platform/web_gl/gles_frame.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include <EGL/eglext.h>
#include <GL/gl.h>

namespace {

struct FrameCalls {
    void (*genFramebuffers)(GLsizei, GLuint*);
    void (*bindFramebuffer)(GLenum, GLuint);
    void (*deleteFramebuffers)(GLsizei, const GLuint*);
    void (*genRenderbuffers)(GLsizei, GLuint*);
    void (*bindRenderbuffer)(GLenum, GLuint);
    void (*deleteRenderbuffers)(GLsizei, const GLuint*);
    void (*renderbufferStorage)(GLenum, GLenum, GLsizei, GLsizei);
    void (*framebufferRenderbuffer)(GLenum, GLenum, GLenum, GLuint);
    GLenum (*checkFramebufferStatus)(GLenum);
    void (*viewport)(GLint, GLint, GLsizei, GLsizei);
    void (*finish)();
    void (*readPixels)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
};

template <typename Call>
void LookUp(Call& call, const char* name) {
    call = reinterpret_cast<Call>(eglGetProcAddress(name));
    if (!call) throw std::runtime_error(std::string("EGL has no ") + name);
}

const FrameCalls& Calls() {
    static const FrameCalls calls = [] {
        FrameCalls found{};
        LookUp(found.genFramebuffers, "glGenFramebuffers");
        LookUp(found.bindFramebuffer, "glBindFramebuffer");
        LookUp(found.deleteFramebuffers, "glDeleteFramebuffers");
        LookUp(found.genRenderbuffers, "glGenRenderbuffers");
        LookUp(found.bindRenderbuffer, "glBindRenderbuffer");
        LookUp(found.deleteRenderbuffers, "glDeleteRenderbuffers");
        LookUp(found.renderbufferStorage, "glRenderbufferStorage");
        LookUp(found.framebufferRenderbuffer, "glFramebufferRenderbuffer");
        LookUp(found.checkFramebufferStatus, "glCheckFramebufferStatus");
        LookUp(found.viewport, "glViewport");
        LookUp(found.finish, "glFinish");
        LookUp(found.readPixels, "glReadPixels");
        return found;
    }();
    return calls;
}

[[noreturn]] void Fail(const char* what) {
    char error[16];
    std::snprintf(error, sizeof error, "%#06x", static_cast<unsigned>(eglGetError()));
    throw std::runtime_error(std::string(what) + " (EGL error " + error + ")");
}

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
    if (!eglBindAPI(EGL_OPENGL_ES_API)) Fail("EGL cannot bind GLES");
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) Fail("no GLES 3 context");
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) Fail("the GLES 3 context is not current");
    const FrameCalls& gl = Calls();
    gl.genRenderbuffers(2, renderbuffers);
    gl.bindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
    gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl.bindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
    gl.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl.genFramebuffers(1, &framebuffer);
    gl.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[0]);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[1]);
    if (gl.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("the off-screen frame is incomplete");
    gl.viewport(0, 0, width, height);
}

GlesFrame::~GlesFrame() {
    if (MakeCurrent()) {
        Calls().deleteFramebuffers(1, &framebuffer);
        Calls().deleteRenderbuffers(2, renderbuffers);
    }
    ReleaseCurrent();
    eglDestroyContext(display, context);
}

bool GlesFrame::MakeCurrent() { return eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context); }

void GlesFrame::ReleaseCurrent() {
    eglMakeCurrent(SurfacelessDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

std::vector<std::uint8_t> GlesFrame::BottomUpPixels() const {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    Calls().finish();
    Calls().readPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

std::uint32_t GlesFrame::PixelAt(int x, int y) const {
    std::uint8_t pixel[4];
    Calls().finish();
    Calls().readPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return static_cast<std::uint32_t>(pixel[0]) << 24 | static_cast<std::uint32_t>(pixel[1]) << 16 |
           static_cast<std::uint32_t>(pixel[2]) << 8 | pixel[3];
}
