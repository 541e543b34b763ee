// A real off-screen GL context (OSMesa) for tests that draw or read GL state without running the whole show.
#pragma once

#include <cstdint>
#include <vector>

#include <GL/osmesa.h>

class TestGLContext {
public:
    TestGLContext(int width = 640, int height = 480);
    ~TestGLContext();
    TestGLContext(const TestGLContext&) = delete;
    TestGLContext& operator=(const TestGLContext&) = delete;

    // A new colour buffer of this size, current at once, with the viewport covering it.
    void Resize(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }

    // RGBA bytes of the pixel at (x, y), y counted from the top row.
    std::uint32_t PixelAt(int x, int y) const;
    // The colour buffer as RGBA bytes, top row first.
    std::vector<std::uint8_t> TopDownPixels() const;

private:
    int width;
    int height;
    OSMesaContext context;
    std::vector<std::uint8_t> buffer;  // bottom row first, as GL writes it
};

// The current matrix of the given kind (GL_PROJECTION_MATRIX, GL_MODELVIEW_MATRIX), column-major.
std::vector<double> CurrentMatrix(unsigned int which);
