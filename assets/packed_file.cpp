// The packed file loader: a file that cannot be loaded ends the program with a message naming it.
#include "assets/packed_file.h"

#include <cstdlib>
#include <cstring>

#include "platform/host_files.h"
#include "platform/win32.h"

namespace {

// The show's path as the host spells it (pics/logo.zpk on Linux): the path HostPath opens ends with it, behind the
// data folder when there is one.
std::string HostSpelling(const char* path) {
    const std::string opened = HostPath(path);
    return opened.substr(opened.size() - std::strlen(path));
}

}  // namespace

void FailLoad(const char* problem, const char* path, const std::string& advice) {
    // The folder ends the message: a file looked for in another folder than the person thought is then plain.
    const std::string text = std::string("Error: ") + problem + " " + HostSpelling(path) + ", " + advice + "\n" +
                             "This is a fatal error. Program will now exit.\nLooked in " + HostDataFolder();
    MessageBoxA(nullptr, text.c_str(), "LoadLZWFile error", MB_OK);
    std::exit(1);
}

DataBuffer* LoadLZWFile(const char* path, std::int32_t outputCapacity, std::int32_t inputCapacity) {
    const PackedLoad load = ReadPackedFile(HostPath(path), outputCapacity, inputCapacity);
    switch (load.fault) {
    case PackedLoaded: break;
    case PackedMissing: FailLoad("could not open", path, "the file is missing or may not be read!");
    case PackedNotRegular: FailLoad("could not open", path, load.reason + "!");
    case PackedUnreadable: FailLoad("could not read", path, "the file may not be read!");
    case PackedTooLarge:
        FailLoad("ran out of buffer space while loading", path, "please increase buffersize for this file!");
    case PackedDamaged:
        FailLoad("damaged packed data in", path,
                 std::string("it cannot be unpacked: ") + DescribeLZWResult(load.expansion) + "!");
    }
    return load.unpacked;
}
