// What a program on the shared core sets, before the show starts, for host_files.h to answer with.
#pragma once

#include <string>

// The program's own data folder, where the show's files are read from when the working folder does not hold them
// (platform/data_folder.h): the installed programs name the folder their installation put the files in, before
// the show starts. Until then, and for every other program, only the working folder is read.
void SetProgramDataFolder(const std::string& folder);
// How the load messages name where the show's files come from, where that is no folder of the host's (the page's
// address); by default the data folder's full path.
void SetDataFolderName(const std::string& name);
