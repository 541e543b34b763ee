// Texture upload with repeat wrap, linear filters and no mipmaps.
#include "assets/texture.h"

void UploadTexture(const unsigned char* pixels, GLuint texture, int width, int height) {
    glBindTexture(GL_TEXTURE_2D, texture);
    // Alignment 1 reads rows back to back with no padding; this unpack state stays set for later
    // uploads too.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Modulate multiplies each texel by the current colour, so drawing colour tints or fades the
    // picture.
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_MODULATE));
    // Internal format 4 is the legacy count of components; only level 0 is given, which the linear
    // minifying filter allows.
    glTexImage2D(GL_TEXTURE_2D, 0, 4, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}
