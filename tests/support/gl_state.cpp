// GL state snapshots and small test textures.
#include "tests/support/gl_state.h"

#include <GL/gl.h>

#include "tests/support/gl_context.h"

namespace {

std::vector<double> Doubles(GLenum name, int count) {
    std::vector<double> values(count);
    // count has to match the number of values GL returns for name, since GL writes that many into
    // the vector.
    glGetDoublev(name, values.data());
    return values;
}

}  // namespace

GLStateSnapshot TakeGLStateSnapshot() {
    GLStateSnapshot snapshot;
    // Each value is kept under a readable name, so a failed comparison of two snapshots shows
    // which state changed.
    const std::pair<const char*, GLenum> enables[] = {
        {"blend", GL_BLEND},           {"lighting", GL_LIGHTING},       {"texture 2d", GL_TEXTURE_2D},
        {"depth test", GL_DEPTH_TEST}, {"cull face", GL_CULL_FACE},     {"fog", GL_FOG},
        {"texgen s", GL_TEXTURE_GEN_S}, {"texgen t", GL_TEXTURE_GEN_T}, {"colour material", GL_COLOR_MATERIAL},
    };
    // Each enable becomes a single value, 0 or 1.
    for (const auto& [name, cap] : enables) snapshot[name] = {static_cast<double>(glIsEnabled(cap))};
    snapshot["colour"] = Doubles(GL_CURRENT_COLOR, 4);
    snapshot["projection"] = Doubles(GL_PROJECTION_MATRIX, 16);
    snapshot["modelview"] = Doubles(GL_MODELVIEW_MATRIX, 16);
    // Enum values are stored as doubles too, so they compare as plain numbers.
    snapshot["matrix mode"] = Doubles(GL_MATRIX_MODE, 1);
    snapshot["blend src"] = Doubles(GL_BLEND_SRC, 1);
    snapshot["blend dst"] = Doubles(GL_BLEND_DST, 1);
    snapshot["fog start"] = Doubles(GL_FOG_START, 1);
    snapshot["fog end"] = Doubles(GL_FOG_END, 1);
    snapshot["fog colour"] = Doubles(GL_FOG_COLOR, 4);
    snapshot["texture binding"] = Doubles(GL_TEXTURE_BINDING_2D, 1);
    snapshot["shade model"] = Doubles(GL_SHADE_MODEL, 1);
    snapshot["cull face mode"] = Doubles(GL_CULL_FACE_MODE, 1);
    snapshot["front face"] = Doubles(GL_FRONT_FACE, 1);
    snapshot["clear colour"] = Doubles(GL_COLOR_CLEAR_VALUE, 4);
    // Comparing two snapshots with == checks every named entry and every value in it.
    return snapshot;
}

void SetStartupFogAndBlend() {
    // Only the fog mode is set; the fog start, end and colour are left as they are.
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0, 0, 0, 1);
}

void SetIdentityMatrices() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    // Model-view is selected last, so it is the matrix mode left in force.
    glLoadIdentity();
}

int CountPixels(const TestGLContext& gl, unsigned int colour) {
    const std::vector<std::uint8_t> pixels = gl.TopDownPixels();
    int count = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // Packs the bytes the way PixelAt does, red in the top byte, so constants such as Red =
        // 0xFF0000FF match.
        const unsigned int p = static_cast<unsigned int>(pixels[i]) << 24 | pixels[i + 1] << 16 |
                               pixels[i + 2] << 8 | pixels[i + 3];
        // Only exact matches count; blended, fogged or filtered shades of the colour are left out.
        count += p == colour;
    }
    return count;
}

namespace {

// Without mipmaps, the minifying filter must not use mipmaps for the texture to be usable; nearest
// filtering keeps each texel a solid block.
GLuint MakeTexture(int width, int height, const unsigned char* texels) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    // The binding goes back to 0, so making a texture does not change the snapshot's texture
    // binding.
    glBindTexture(GL_TEXTURE_2D, 0);
    return name;
}

}  // namespace

unsigned int MakeQuadrantTexture() {
    // RGBA texels in upload order: red, green, blue, yellow.
    const unsigned char texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255};
    return MakeTexture(2, 2, texels);
}

unsigned int MakeSolidTexture(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
    const unsigned char texel[4] = {r, g, b, a};
    return MakeTexture(1, 1, texel);
}
