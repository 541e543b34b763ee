// The asset set: each of the show's files unpacked, checked, given its alpha treatment and uploaded into its texture.
#include "assets/asset_set.h"

#include <string>

#include "assets/asset_files.h"
#include "assets/packed_file.h"
#include "assets/texture.h"
#include "assets/tga.h"

GLuint FontTexture = 0;
GLuint TunnelTexture = 0;
GLuint SceneTextures[SceneSlotCount] = {};

namespace {

// The texture each of PictureFiles goes into.
GLuint* const PictureTextures[PictureFileCount] = {
    &TunnelTexture,
    &SceneTextures[DancerASlot],
    &SceneTextures[DancerASlot + 1],
    &SceneTextures[DancerBSlot],
    &SceneTextures[DancerBSlot + 1],
    &SceneTextures[KolvoSlot],
    &SceneTextures[LogoSlot],
    &SceneTextures[ZpkSlot],
    &SceneTextures[IntroSlot],
};
static_assert(PictureFileCount == 1 + FilledSceneSlots, "the tunnel, then one file per filled scene slot");

const unsigned MagentaKey = 0xFF00FF;

// Unpacks, decodes, treats and uploads one file; a picture that cannot be used ends the program.
void LoadPicture(const AssetFile& file, GLuint texture) {
    DataBuffer* unpacked = LoadLZWFile(file.path, file.outputCapacity, PackedInputCapacity);
    TGAHeader header;
    if (const char* fault = CheckPicture(unpacked, file.width, file.height, &header))
        FailLoad("bad picture in", file.path, std::string("it cannot be used: ") + fault + "!");

    unsigned char* pixels = DecodeTGA(unpacked);
    const int count = file.width * file.height;
    if (file.alpha == AlphaOpaque) SetAlpha(pixels, count, 255);
    if (file.alpha == AlphaColourKey) ColourKeyAlpha(pixels, count, 0, MagentaKey);
    UploadTexture(pixels, texture, file.width, file.height);
    delete[] pixels;
    ReleaseDataBuffer(unpacked);
}

}  // namespace

void LoadFont() {
    glGenTextures(1, &FontTexture);
    LoadPicture(FontFile, FontTexture);
}

void LoadPictures() {
    glGenTextures(1, &TunnelTexture);
    glGenTextures(SceneSlotCount, SceneTextures);
    for (int i = 0; i < PictureFileCount; ++i) LoadPicture(PictureFiles[i], *PictureTextures[i]);
}
