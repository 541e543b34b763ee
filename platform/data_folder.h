// Where the show's files are read from, one rule on every host: the working folder when it holds the show's
// files, otherwise the program's own data folder, which each host names ("" where it has none).
#pragma once

#include <string>

// The folder the show's files are read from: "" for the working folder, which is taken when it holds the show's
// font or its song, or when there is no program data folder; otherwise programDataFolder.
std::string DataFolder(const std::string& programDataFolder);

// The path to open for hostPath, in the host's spelling and relative to the show's folder: unchanged in the
// working folder, inside programDataFolder otherwise.
std::string InDataFolder(const std::string& hostPath, const std::string& programDataFolder);

// The full name of the folder the show's files are read from, for messages about them.
std::string DataFolderName(const std::string& programDataFolder);
