// Texture upload: one fixed set of parameters for every picture the show draws.
#pragma once

#include "platform/win32.h"

// Binds texture and uploads width x height RGBA pixels (top row = t 0), repeat wrap, linear filters,
// modulate. The array must hold width x height pixels; it is not released.
void UploadTexture(const unsigned char* pixels, GLuint texture, int width, int height);
