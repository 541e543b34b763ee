// Where the show's data files are on the host: the path to open for a path as the show spells it, and the folder.
#pragma once

#include <string>

// The show names its data files with a backslash between folder and file, relative to its folder; this gives the
// host's path to open. Its folder is the working folder when that holds the show's files, otherwise the program's
// own data folder where the host has one (platform/data_folder.h).
std::string HostPath(const char* showPath);
// The full name of the folder the show's files are read from, for the messages about them.
std::string HostDataFolder();
