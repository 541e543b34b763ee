// The fixed list of the show's data files. Capacities are those of 32-bit pictures with header and footer; the
// tunnel's is a 128 x 128 picture's, more than its 32 x 32 upload needs.
#include "assets/asset_files.h"

#include <cstring>

const AssetFile FontFile = {"bigfont.lzw", 2097196, 1024, 512, AlphaAsStored};

const AssetFile PictureFiles[PictureFileCount] = {
    {"pics\\tunnel.zpk", 65580, 32, 32, AlphaOpaque},
    {"pics\\muzu1_frame1.zpk", 1048620, 512, 512, AlphaColourKey},
    {"pics\\muzu1_frame2.zpk", 1048620, 512, 512, AlphaColourKey},
    {"pics\\muzu2_frame1.zpk", 1048620, 512, 512, AlphaColourKey},
    {"pics\\muzu2_frame2.zpk", 1048620, 512, 512, AlphaColourKey},
    {"pics\\kolvo.zpk", 32812, 256, 32, AlphaColourKey},
    {"pics\\logo.zpk", 262188, 512, 128, AlphaColourKey},
    {"pics\\zpk.zpk", 131116, 256, 128, AlphaColourKey},
    {"pics\\a.zpk", 65580, 128, 128, AlphaOpaque},
};

namespace {

// The part after the last separator of either kind.
const char* NameOf(const char* path) {
    const char* name = path;
    for (const char* c = path; *c; ++c)
        if (*c == '/' || *c == '\\') name = c + 1;
    return name;
}

}  // namespace

const AssetFile* FindAssetFile(const std::string& hostPath) {
    const char* name = NameOf(hostPath.c_str());
    if (std::strcmp(name, NameOf(FontFile.path)) == 0) return &FontFile;
    for (const AssetFile& file : PictureFiles)
        if (std::strcmp(name, NameOf(file.path)) == 0) return &file;
    return nullptr;
}
