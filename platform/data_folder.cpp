// The choice between the working folder and the program's own data folder, made from what the working folder holds.
// Folder names are UTF-8 (u8path), which Windows' paths would otherwise take in the ANSI code page.
#include "platform/data_folder.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The show's files are known by these two: a folder holding either is one the show was put in, and every file is
// then read from it, so that one run never mixes the files of two folders.
const char* const ShowFileMarks[] = {"bigfont.lzw", "plonkk.xm"};

bool HoldsShowFiles(const fs::path& folder) {
    std::error_code ignored;
    for (const char* name : ShowFileMarks)
        if (fs::exists(folder / name, ignored)) return true;
    return false;
}

}  // namespace

std::string DataFolder(const std::string& programDataFolder) {
    if (programDataFolder.empty() || HoldsShowFiles(".")) return "";
    return programDataFolder;
}

std::string InDataFolder(const std::string& hostPath, const std::string& programDataFolder) {
    const std::string folder = DataFolder(programDataFolder);
    return folder.empty() ? hostPath : (fs::u8path(folder) / fs::u8path(hostPath)).u8string();
}

std::string DataFolderName(const std::string& programDataFolder) {
    const std::string folder = DataFolder(programDataFolder);
    std::error_code unknown;
    const fs::path full = folder.empty() ? fs::current_path(unknown) : fs::absolute(fs::u8path(folder), unknown);
    if (unknown) return folder.empty() ? "the working folder" : folder;
    return full.u8string();
}
