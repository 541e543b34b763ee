// zpk: packs a TGA picture into the show's LZW format, unpacks it again, and checks a packed file.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/packed_read.h"
#include "assets/tga.h"
#include "tools/zpk/lzw_pack.h"

namespace {

const char* Usage =
    "usage: zpk pack IN.tga OUT        pack a picture into the show's format\n"
    "       zpk unpack IN OUT.tga      unpack a packed file\n"
    "       zpk check IN [CAPACITY]    unpack IN as the show does and say what it holds; with CAPACITY\n"
    "                                  (the show's output capacity for the file) fail unless it fits\n"
    "       zpk --help\n"
    "The show reads packed files of at most 1048575 bytes and needs a TGA picture of 24 or 32 bits.\n";

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "zpk: cannot open %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        std::fprintf(stderr, "zpk: cannot read %s\n", path.c_str());
        return false;
    }
    return true;
}

bool WriteFile(const std::string& path, const std::uint8_t* bytes, std::size_t length) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(length));
    out.close();
    if (!out) {
        std::fprintf(stderr, "zpk: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// The show stores the file and one closing byte below its input capacity.
bool FitsInput(std::size_t packedLength) { return packedLength + 1 <= PackedInputCapacity; }

// Unpacks as the show does after reading a file; a growing capacity when none is given.
PackedLoad Unpack(const std::vector<std::uint8_t>& packed, std::int32_t capacity) {
    const bool growing = capacity == 0;
    std::int32_t tried = growing ? 1 << 22 : capacity;
    InitLZWTables();
    PackedLoad load = ExpandPackedBytes(packed.data(), packed.size(), tried);
    while (growing && load.fault == PackedDamaged && load.expansion == LZWOutputFull && tried < (1 << 30)) {
        tried *= 2;
        load = ExpandPackedBytes(packed.data(), packed.size(), tried);
    }
    FreeLZWTables();
    return load;
}

int Pack(const std::string& inPath, const std::string& outPath) {
    std::vector<std::uint8_t> picture;
    if (!ReadFile(inPath, picture)) return 1;
    if (picture.empty()) {
        std::fprintf(stderr, "zpk: %s is empty; there is nothing to pack\n", inPath.c_str());
        return 1;
    }
    DataBuffer view{static_cast<std::int32_t>(picture.size()), static_cast<std::int32_t>(picture.size()),
                    picture.data()};
    TGAHeader header;
    if (const char* fault = InspectTGA(&view, &header))
        std::fprintf(stderr, "zpk: warning: the show cannot use %s: %s\n", inPath.c_str(), fault);
    const std::vector<std::uint8_t> packed = PackLZW(picture);
    if (!WriteFile(outPath, packed.data(), packed.size())) return 1;
    std::printf("%s: %zu bytes packed to %zu (%.1f%%)\n", outPath.c_str(), picture.size(), packed.size(),
                100.0 * packed.size() / picture.size());
    if (!FitsInput(packed.size()))
        std::fprintf(stderr, "zpk: warning: %s is %zu bytes; the show loads at most %d\n", outPath.c_str(),
                     packed.size(), PackedInputCapacity - 1);
    return 0;
}

int UnpackFile(const std::string& inPath, const std::string& outPath) {
    std::vector<std::uint8_t> packed;
    if (!ReadFile(inPath, packed)) return 1;
    const PackedLoad load = Unpack(packed, 0);
    if (load.fault != PackedLoaded) {
        std::fprintf(stderr, "zpk: %s is damaged: %s\n", inPath.c_str(), DescribeLZWResult(load.expansion));
        return 1;
    }
    const bool written = WriteFile(outPath, load.unpacked->data, static_cast<std::size_t>(load.unpacked->cursor));
    ReleaseDataBuffer(load.unpacked);
    return written ? 0 : 1;
}

int Check(const std::string& inPath, const char* capacityText) {
    std::vector<std::uint8_t> packed;
    if (!ReadFile(inPath, packed)) return 1;
    long capacity = 0;
    if (capacityText) {
        char* end = nullptr;
        capacity = std::strtol(capacityText, &end, 10);
        if (*end != '\0' || capacity <= 0 || capacity > 0x7fffffff) {
            std::fprintf(stderr, "zpk: the capacity must be a positive byte count, not '%s'\n", capacityText);
            return 2;
        }
    }
    std::printf("%s: %zu bytes packed", inPath.c_str(), packed.size());
    if (!FitsInput(packed.size())) {
        std::printf(" -- too large: the show loads at most %d\n", PackedInputCapacity - 1);
        return 1;
    }
    const PackedLoad load = Unpack(packed, static_cast<std::int32_t>(capacity));
    if (load.fault != PackedLoaded) {
        std::printf(" -- cannot be unpacked: %s\n", DescribeLZWResult(load.expansion));
        return 1;
    }
    std::printf(", %d bytes unpacked", load.unpacked->cursor);
    TGAHeader header;
    const char* fault = InspectTGA(load.unpacked, &header);
    if (fault)
        std::printf(" -- not a picture the show can use: %s\n", fault);
    else
        std::printf(", a %d x %d picture of %d bits\n", header.width, header.height, header.bitsPerPixel);
    ReleaseDataBuffer(load.unpacked);
    return fault ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (command == "pack" && argc == 4) return Pack(argv[2], argv[3]);
    if (command == "unpack" && argc == 4) return UnpackFile(argv[2], argv[3]);
    if (command == "check" && (argc == 3 || argc == 4)) return Check(argv[2], argc == 4 ? argv[3] : nullptr);
    std::fputs(Usage, stderr);
    return 2;
}
