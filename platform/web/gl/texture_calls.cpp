// Textures pass through to the real GL with their GL 1.1 meaning. The binding is the layer's (for the attribute
// stack and the draws): the real one follows it where it counts, at a draw, an upload or a parameter. The unpack
// alignment is also kept, for converting rows.
#include "platform/web/gl/layer.h"
#include "platform/web/gl/real_gl.h"
#include "platform/web/gl/real_state.h"
#include "platform/web/gl/texture_rows.h"

namespace {

// Ready for a change to the bound texture or the binding: what was gathered under the old one is drawn first.
// False (error recorded) between glBegin and glEnd or for a target other than 2D.
bool ChangingTexture(GLenum target) {
    if (!OutsideBeginEnd()) return false;
    if (target != GL_TEXTURE_2D) {
        RecordError(GL_INVALID_ENUM);
        return false;
    }
    DrawBatch();
    return true;
}

// As ChangingTexture, with the real binding made the layer's for an upload or a parameter.
bool ChangingBoundTexture(GLenum target) {
    if (!ChangingTexture(target)) return false;
    BindRealTexture(Layer.state.texture.bound);
    return true;
}

}  // namespace

void glGenTextures(GLsizei count, GLuint* textures) {
    if (OutsideBeginEnd()) Real.GenTextures(count, textures);
}

void glBindTexture(GLenum target, GLuint texture) {
    if (ChangingTexture(target)) Layer.state.texture.bound = texture;
}

void glTexParameteri(GLenum target, GLenum name, GLint value) {
    if (ChangingBoundTexture(target)) Real.TexParameteri(target, name, value);
}

void glPixelStorei(GLenum name, GLint value) {
    if (!OutsideBeginEnd()) return;
    const bool isAlignment = value == 1 || value == 2 || value == 4 || value == 8;
    if (name == GL_UNPACK_ALIGNMENT && isAlignment) Layer.unpackAlignment = value;
    Real.PixelStorei(name, value);
}

// Internal formats by GL 1.1's component counts (3, 4) or names (GL_RGB, GL_RGBA and their 8-bit sizes), from
// RGB or RGBA bytes. WebGL takes the internal format of the pixels' own format: RGB pixels in an RGBA texture
// read alpha 1 as GL 1.1's do; RGBA pixels for an RGB texture lose their alpha first.
void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const GLvoid* pixels) {
    if (!ChangingBoundTexture(target)) return;
    const bool rgbInternal = internalFormat == 3 || internalFormat == GL_RGB || internalFormat == GL_RGB8;
    const bool rgbaInternal = internalFormat == 4 || internalFormat == GL_RGBA || internalFormat == GL_RGBA8;
    if ((!rgbInternal && !rgbaInternal) || (format != GL_RGB && format != GL_RGBA) || type != GL_UNSIGNED_BYTE)
        return RecordError(GL_INVALID_ENUM);
    if (width < 0 || height < 0) return RecordError(GL_INVALID_VALUE);
    if (rgbInternal && format == GL_RGBA && pixels) {
        const std::vector<std::uint8_t> rgb =
            WithoutAlpha(static_cast<const std::uint8_t*>(pixels), width, height, Layer.unpackAlignment);
        Real.TexImage2D(target, level, GL_RGB, width, height, border, GL_RGB, type, rgb.data());
        return;
    }
    Real.TexImage2D(target, level, static_cast<GLint>(format), width, height, border, format, type, pixels);
}
