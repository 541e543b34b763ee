// The show's data paths on Windows: already in the host's own spelling, in the working folder when it holds the
// show's files, otherwise beside muzu.exe. Paths are UTF-8, so a folder in any script is named whole.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/data_folder.h"
#include "platform/host_files.h"
#include "platform/windows/wide_text.h"

namespace {

// The folder muzu.exe lies in, "" when the system cannot say.
std::string ProgramFolder() {
    std::vector<wchar_t> name(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return "";
        if (length < name.size()) {
            const std::string path = Utf8FromWide(name.data(), length);
            const std::size_t separator = path.find_last_of("\\/");
            return separator == std::string::npos ? "" : path.substr(0, separator);
        }
        name.resize(2 * name.size());  // the name was cut short
    }
}

}  // namespace

std::string HostPath(const char* showPath) { return InDataFolder(showPath ? showPath : "", ProgramFolder()); }

std::string HostDataFolder() { return DataFolderName(ProgramFolder()); }
