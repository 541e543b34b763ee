// Fuzz target: the packed-file reader on a real file holding arbitrary bytes, with the show's capacities.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "assets/packed_read.h"
#include "assets/tga.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool tables = (InitLZWTables(), true);
    (void)tables;
    static const std::string path = "/tmp/muzu_loader_fuzz_" + std::to_string(getpid()) + ".zpk";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    // The smallest and the largest output capacity of the show's files.
    for (std::int32_t capacity : {32812, 2097196}) {
        const PackedLoad load = ReadPackedFile(path, capacity, PackedInputCapacity);
        if (load.fault != PackedLoaded) continue;
        delete[] DecodeTGA(load.unpacked);
        ReleaseDataBuffer(load.unpacked);
    }
    return 0;
}
