// A 2 by 2 texture for the layer's drawing tests, native and in the browser.
#pragma once

#include <GL/gl.h>

// Made from RGBA texels (bottom row first, as GL takes them) with the internal format given, nearest-filtered,
// bound to GL_TEXTURE_2D, rows unpadded.
inline GLuint FourTexelTexture(const GLubyte texels[16], GLint internalFormat) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    return texture;
}
