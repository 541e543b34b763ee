// The fixed list of the show's data files, from the list the build reads too.
#include "assets/asset_files.h"

#include <cstring>

#define FONT_FILE(...) const AssetFile FontFile = {__VA_ARGS__};
#define PICTURE_FILE(...)
#include "assets/asset_files.inc"
#undef FONT_FILE
#undef PICTURE_FILE

#define FONT_FILE(...)
#define PICTURE_FILE(...) {__VA_ARGS__},
const AssetFile PictureFiles[PictureFileCount] = {
#include "assets/asset_files.inc"
};
#undef FONT_FILE
#undef PICTURE_FILE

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
