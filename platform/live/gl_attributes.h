// The GL attributes of the live show's window, shared with the memory benchmark's baseline window, whose
// figures compare with the show's only while both ask for the same.
#pragma once

#include <SDL.h>

namespace live {

// Sets SDL's GL attributes; they must be chosen before the SDL window is created.
inline void ChooseGLAttributes() {
    // A compatibility context: the show draws in OpenGL 1.1's immediate mode.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The show asks for no depth bits yet draws with the depth test, which Windows' drivers serve anyway.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

}  // namespace live
