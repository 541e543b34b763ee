// A GLES 3 context of Mesa's (EGL's surfaceless platform, software rendering) drawing into an off-screen frame,
// to run the GL 1.1 layer natively as it runs on WebGL 2.
#pragma once

#include <cstdint>
#include <vector>

#include <EGL/egl.h>

class GlesFrame {
public:
    // An RGBA colour buffer with a 24-bit depth buffer, like a WebGL 2 canvas's; current at once, with the
    // viewport covering it. Throws std::runtime_error, saying why, when EGL cannot give it.
    GlesFrame(int width, int height);
    ~GlesFrame();
    GlesFrame(const GlesFrame&) = delete;
    GlesFrame& operator=(const GlesFrame&) = delete;

    bool MakeCurrent();
    // No context current any more.
    static void ReleaseCurrent();
    int Width() const { return width; }
    int Height() const { return height; }
    // The frame as RGBA bytes, bottom row first; whatever the layer gathered must have been flushed.
    std::vector<std::uint8_t> BottomUpPixels() const;
    // RGBA bytes of the pixel at (x, y), y counted from the top row, packed as 0xRRGGBBAA.
    std::uint32_t PixelAt(int x, int y) const;

private:
    int width;
    int height;
    EGLDisplay display;
    EGLContext context = EGL_NO_CONTEXT;
    unsigned int framebuffer = 0;
    unsigned int renderbuffers[2] = {0, 0};  // colour, depth
};
