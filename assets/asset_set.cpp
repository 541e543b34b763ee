// The asset set: which file goes into which texture, at which size, with which alpha treatment.
#include "assets/asset_set.h"

#include <string>

#include "assets/packed_file.h"
#include "assets/texture.h"
#include "assets/tga.h"

GLuint FontTexture = 0;
GLuint TunnelTexture = 0;
GLuint SceneTextures[10] = {};

namespace {

enum AlphaTreatment { AlphaAsStored, AlphaOpaque, AlphaColourKey };

struct PictureFile {
    const char* path;
    std::int32_t outputCapacity;
    GLuint* texture;
    int width;
    int height;
    AlphaTreatment alpha;
};

const unsigned MagentaKey = 0xFF00FF;

// Files 2 to 10, in load order. Capacities are those of 32-bit pictures with header and footer.
const PictureFile Pictures[] = {
    {"pics\\tunnel.zpk", 65580, &TunnelTexture, 32, 32, AlphaOpaque},
    {"pics\\muzu1_frame1.zpk", 1048620, &SceneTextures[0], 512, 512, AlphaColourKey},
    {"pics\\muzu1_frame2.zpk", 1048620, &SceneTextures[1], 512, 512, AlphaColourKey},
    {"pics\\muzu2_frame1.zpk", 1048620, &SceneTextures[2], 512, 512, AlphaColourKey},
    {"pics\\muzu2_frame2.zpk", 1048620, &SceneTextures[3], 512, 512, AlphaColourKey},
    {"pics\\kolvo.zpk", 32812, &SceneTextures[4], 256, 32, AlphaColourKey},
    {"pics\\logo.zpk", 262188, &SceneTextures[5], 512, 128, AlphaColourKey},
    {"pics\\zpk.zpk", 131116, &SceneTextures[6], 256, 128, AlphaColourKey},
    {"pics\\a.zpk", 65580, &SceneTextures[7], 128, 128, AlphaOpaque},
};

const PictureFile Font = {"bigfont.lzw", 2097196, &FontTexture, 1024, 512, AlphaAsStored};

// Unpacks, decodes, treats and uploads one file; a picture that cannot be used ends the program.
void LoadPicture(const PictureFile& file) {
    DataBuffer* unpacked = LoadLZWFile(file.path, file.outputCapacity, PackedInputCapacity);
    TGAHeader header;
    const char* fault = InspectTGA(unpacked, &header);
    if (!fault && static_cast<long long>(header.width) * header.height < static_cast<long long>(file.width) * file.height)
        fault = "it holds fewer pixels than its texture needs";
    if (fault) FailLoad("bad picture in", file.path, std::string("it cannot be used: ") + fault + "!");

    unsigned char* pixels = DecodeTGA(unpacked);
    const int count = file.width * file.height;
    if (file.alpha == AlphaOpaque) SetAlpha(pixels, count, 255);
    if (file.alpha == AlphaColourKey) ColourKeyAlpha(pixels, count, 0, MagentaKey);
    UploadTexture(pixels, *file.texture, file.width, file.height);
    delete[] pixels;
    ReleaseDataBuffer(unpacked);
}

}  // namespace

void LoadFont() {
    glGenTextures(1, &FontTexture);
    LoadPicture(Font);
}

void LoadPictures() {
    glGenTextures(1, &TunnelTexture);
    glGenTextures(10, SceneTextures);
    for (const PictureFile& file : Pictures) LoadPicture(file);
}
