// The memory benchmark's baseline: the smallest SDL program with a window and a GL context like the show's,
// which draws one frame and then only waits for its window to be closed.
#include <cstdio>

#include <GL/gl.h>
#include <SDL.h>

#include "platform/live/gl_attributes.h"

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "gl_window: %s\n", SDL_GetError());
        return 1;
    }
    live::ChooseGLAttributes();
    SDL_Window* window = SDL_CreateWindow("gl window", 0, 0, 640, 480, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "gl_window: %s\n", SDL_GetError());
        return 1;
    }
    // One frame, so that the buffers a drawing window holds exist.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
