// The show's data files: where each one is, the room it unpacks into, the size it is uploaded at, its alpha.
#pragma once

#include <cstdint>
#include <string>

enum AlphaTreatment { AlphaAsStored, AlphaOpaque, AlphaColourKey };

struct AssetFile {
    const char* path;  // relative to the working directory, a backslash between folder and name
    std::int32_t outputCapacity;
    int width;  // of the upload, whatever the picture's header says
    int height;
    AlphaTreatment alpha;
};

extern const AssetFile FontFile;
enum : int { PictureFileCount = 9 };
extern const AssetFile PictureFiles[PictureFileCount];  // files 2 to 10, in load order

// The show's file that hostPath names (by its last part: "logo.zpk", "bigfont.lzw"), or nullptr.
const AssetFile* FindAssetFile(const std::string& hostPath);
