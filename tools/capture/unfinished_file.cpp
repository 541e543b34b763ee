// A truncated picture or sound file looks whole to most programs, so it is not left behind.
#include "tools/capture/unfinished_file.h"

#include <filesystem>

void RemoveUnfinished(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) std::filesystem::remove(path, error);
}
