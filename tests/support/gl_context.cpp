// OSMesa context for tests: RGBA colour with a depth buffer, made current on creation.
#include "tests/support/gl_context.h"

#include <algorithm>
#include <stdexcept>

#include <GL/gl.h>

TestGLContext::TestGLContext(int w, int h) : width(0), height(0) {
    context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
    if (!context) throw std::runtime_error("OSMesa context could not be created");
    Resize(w, h);
}

void TestGLContext::Resize(int w, int h) {
    if (width > 0) glFinish();  // the old buffer may still be drawn into
    width = w;
    height = h;
    buffer.assign(static_cast<std::size_t>(w) * h * 4, 0);
    if (!OSMesaMakeCurrent(context, buffer.data(), GL_UNSIGNED_BYTE, width, height))
        throw std::runtime_error("OSMesa context could not be made current");
    glViewport(0, 0, width, height);
}

TestGLContext::~TestGLContext() {
    // Destroying a context with drawing still queued can crash inside OSMesa.
    glFinish();
    OSMesaDestroyContext(context);
}

std::uint32_t TestGLContext::PixelAt(int x, int y) const {
    glFinish();
    const std::size_t at = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
    return static_cast<std::uint32_t>(buffer[at]) << 24 | static_cast<std::uint32_t>(buffer[at + 1]) << 16 |
           static_cast<std::uint32_t>(buffer[at + 2]) << 8 | buffer[at + 3];
}

std::vector<std::uint8_t> TestGLContext::TopDownPixels() const {
    glFinish();
    std::vector<std::uint8_t> rows(buffer.size());
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(buffer.begin() + (height - 1 - y) * rowBytes, rowBytes, rows.begin() + y * rowBytes);
    return rows;
}

std::vector<double> CurrentMatrix(unsigned int which) {
    std::vector<double> matrix(16);
    glGetDoublev(which, matrix.data());
    return matrix;
}
