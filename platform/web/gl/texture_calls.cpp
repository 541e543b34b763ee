// Textures pass through to the real GL with their GL 1.1 meaning; only the binding is also kept, for the
// attribute stack and the draws.
#include "platform/web/gl/layer.h"
#include "platform/web/gl/real_gl.h"

namespace {

// The real texture binding, ready for an upload or a parameter: what was drawn with the old contents is
// drawn first. False (error recorded) between glBegin and glEnd or for a target other than 2D.
bool ChangingTexture(GLenum target) {
    if (!OutsideBeginEnd()) return false;
    if (target != GL_TEXTURE_2D) {
        RecordError(GL_INVALID_ENUM);
        return false;
    }
    DrawBatch();
    return true;
}

}  // namespace

void glGenTextures(GLsizei count, GLuint* textures) {
    if (OutsideBeginEnd()) Real.GenTextures(count, textures);
}

void glBindTexture(GLenum target, GLuint texture) {
    if (!ChangingTexture(target)) return;
    Layer.state.texture.bound = texture;
    Real.BindTexture(GL_TEXTURE_2D, texture);
}

void glTexParameteri(GLenum target, GLenum name, GLint value) {
    if (ChangingTexture(target)) Real.TexParameteri(target, name, value);
}

void glPixelStorei(GLenum name, GLint value) {
    if (OutsideBeginEnd()) Real.PixelStorei(name, value);
}

// GL 1.1's component counts (3, 4) and GL_RGB / GL_RGBA as the internal format. WebGL stores what the data
// holds, so the internal format follows the pixels' format.
void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const GLvoid* pixels) {
    if (!ChangingTexture(target)) return;
    const bool knownInternal = internalFormat == 3 || internalFormat == 4 || internalFormat == GL_RGB ||
                               internalFormat == GL_RGBA || internalFormat == GL_RGB8 || internalFormat == GL_RGBA8;
    if (!knownInternal || (format != GL_RGB && format != GL_RGBA) || type != GL_UNSIGNED_BYTE)
        return RecordError(GL_INVALID_ENUM);
    Real.TexImage2D(target, level, static_cast<GLint>(format), width, height, border, format, type, pixels);
}
