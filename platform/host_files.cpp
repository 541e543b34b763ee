// Where the show's data files are on the hosts other than Windows (host_files.h): the working folder or the
// program's data folder, as the program set them up (host_files_setup.h).
#include "platform/host_files.h"

#include "platform/data_folder.h"
#include "platform/host_files_setup.h"

namespace {

// The installed program's data folder; "" until a program names one, and then only the working folder is read.
std::string ProgramDataFolder;
std::string DataFolderOwnName;  // set only where the files come from elsewhere than a folder

}  // namespace

void SetProgramDataFolder(const std::string& folder) { ProgramDataFolder = folder; }

void SetDataFolderName(const std::string& name) { DataFolderOwnName = name; }

std::string HostPath(const char* showPath) {
    std::string path = showPath ? showPath : "";
    for (char& c : path)
        if (c == '\\') c = '/';
    return InDataFolder(path, ProgramDataFolder);
}

std::string HostDataFolder() {
    return DataFolderOwnName.empty() ? DataFolderName(ProgramDataFolder) : DataFolderOwnName;
}
