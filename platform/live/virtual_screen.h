// The virtual display mode's picture: an off-screen frame of the mode's size, scaled onto the whole screen.
#pragma once

#include <GL/gl.h>

#include <SDL.h>

#include "platform/screen_fit.h"

namespace live {

class VirtualScreen {
public:
    // Needs the context current, first made current here. Leaves the off-screen frame bound for drawing,
    // with the viewport and scissor box of a window its size; false when GL cannot do it.
    bool Create(int width, int height);
    bool Ready() const { return framebuffer != 0; }
    // Scales the frame onto the window's drawable, swaps, and binds the frame again.
    void Present(SDL_Window* window);

private:
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;
};

}  // namespace live
