// zpk: packs a TGA picture into the show's LZW format, unpacks it again, and checks a packed file.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "assets/asset_files.h"
#include "assets/packed_read.h"
#include "assets/tga.h"
#include "platform/whole_file.h"
#include "tools/zpk/lzw_pack.h"
#include "tools/zpk/replace_file.h"
#include "tools/zpk/row_order.h"

namespace {

// Printed to stdout when help is asked for and to stderr, with exit status 2, after an unknown
// option or a wrong command line.
const char* Usage =
    "usage: zpk pack IN.tga OUT        pack a picture into the show's format (one stored top row first is\n"
    "                                  packed bottom row first, as the show reads it)\n"
    "       zpk unpack IN OUT.tga      unpack a packed file\n"
    "       zpk check IN [CAPACITY]    unpack IN as the show does and say what it holds; fail unless it\n"
    "                                  fits CAPACITY bytes (by default the show's room for a file of\n"
    "                                  IN's name) and the show can use the picture\n"
    "       zpk --help | --version\n"
    "Options may come anywhere; -- ends them, so that a name after it may start with '-'. OUT is replaced only\n"
    "once it is written whole.\n"
    "The show reads packed files of at most 1048575 bytes and needs an uncompressed true-colour TGA\n"
    "picture of 24 or 32 bits with at least as many pixels as it uploads for a file of that name.\n";

// The largest file zpk reads: its bytes and a closing byte still fit a record's 32-bit size.
const std::uint64_t LongestFile = 0x7FFFFFFE;

// Replaces bytes only on success; each fault gets its own message, and a non-regular file shares
// the "cannot read" wording with a failed read. The cap of LongestFile lets every size read here
// fit the int32 lengths used below.
bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    WholeFile file = ReadRegularFile(path, LongestFile);
    switch (file.fault) {
    case FileNoFault: bytes = std::move(file.bytes); return true;
    case FileNotOpened: std::fprintf(stderr, "zpk: cannot open %s: %s\n", path.c_str(), file.reason.c_str()); break;
    case FileNotRegular:
    case FileNotRead: std::fprintf(stderr, "zpk: cannot read %s: %s\n", path.c_str(), file.reason.c_str()); break;
    case FileTooLarge:
        std::fprintf(stderr, "zpk: cannot read %s: it is %llu bytes; zpk reads files of at most %llu bytes\n",
                     path.c_str(), static_cast<unsigned long long>(file.size),
                     static_cast<unsigned long long>(LongestFile));
        break;
    }
    return false;
}

// What the show asks of the picture in bytes when it loads it as path: the upload size of the show's file of
// that name, or at least one pixel for any other name; and rows stored bottom first, the only order it reads.
const char* CheckPictureFor(const std::string& path, const DataBuffer* unpacked, TGAHeader* header) {
    // An unknown name asks for a 1 x 1 picture, so its size check passes for any picture of at
    // least one pixel. The row-order test runs only after CheckPicture has accepted the header it
    // reads.
    const AssetFile* file = FindAssetFile(path);
    if (const char* fault = CheckPicture(unpacked, file ? file->width : 1, file ? file->height : 1, header)) return fault;
    if (StoredTopRowFirst(unpacked->data)) return "it is stored top row first, so the show would draw it upside down";
    return nullptr;
}

// Prints ReplaceFile's reason on failure, so callers only choose the exit status.
bool WriteFile(const std::string& path, const std::uint8_t* bytes, std::size_t length) {
    std::string reason;
    if (ReplaceFile(path, bytes, length, &reason)) return true;
    std::fprintf(stderr, "zpk: cannot write %s: %s\n", path.c_str(), reason.c_str());
    return false;
}

// The view borrows the vector's storage, so the vector must outlive it and must not be resized.
// The cast cannot overflow because ReadFile caps files at 0x7FFFFFFE bytes.
DataBuffer ViewOf(std::vector<std::uint8_t>& bytes) {
    const auto length = static_cast<std::int32_t>(bytes.size());
    return DataBuffer{length, length, bytes.data()};
}

// The show stores the file and one closing byte below its input capacity.
bool FitsInput(std::size_t packedLength) { return packedLength + 1 <= PackedInputCapacity; }

// Unpacks as the show does after reading a file; a growing capacity when none is given.
PackedLoad Unpack(const std::vector<std::uint8_t>& packed, std::int32_t capacity) {
    // A capacity of 0 starts at 4 MiB and doubles while the output fills: 4, 8, ... up to 1 GiB (1
    // << 30). The loop stops there, so doubling never overflows int32. The tables are set up once
    // for every attempt and freed after the last one.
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

// Returns 1 when the input cannot be read, is empty or the output cannot be written. A picture the
// show cannot use, or a packed file too large for it, is only a warning and still returns 0.
int Pack(const std::string& inPath, const std::string& outPath) {
    std::vector<std::uint8_t> picture;
    if (!ReadFile(inPath, picture)) return 1;
    if (picture.empty()) {
        std::fprintf(stderr, "zpk: %s is empty; there is nothing to pack\n", inPath.c_str());
        return 1;
    }
    DataBuffer view = ViewOf(picture);
    TGAHeader header;
    // The same picture in the order the show reads: its rows turned over, the header saying so.
    if (!InspectTGA(&view, &header) && StoredTopRowFirst(picture.data())) {
        StoreBottomRowFirst(picture, header);
        std::fprintf(stderr, "zpk: %s is stored top row first; packed bottom row first, as the show reads it\n",
                     inPath.c_str());
    }
    // Checked under the output's name, because that is the name the show loads it by. The view
    // still points at picture, which the row swap changed in place, so it sees the turned rows.
    if (const char* fault = CheckPictureFor(outPath, &view, &header))
        std::fprintf(stderr, "zpk: warning: the show cannot use %s: %s\n", inPath.c_str(), fault);
    // Never empty here, since the empty case returned above and PackLZW needs at least one byte.
    const std::vector<std::uint8_t> packed = PackLZW(picture);
    if (!WriteFile(outPath, packed.data(), packed.size())) return 1;
    std::printf("%s: %zu bytes packed to %zu (%.1f%%)\n", outPath.c_str(), picture.size(), packed.size(),
                100.0 * packed.size() / picture.size());
    if (!FitsInput(packed.size()))
        std::fprintf(stderr, "zpk: warning: %s is %zu bytes; the show loads at most %d\n", outPath.c_str(),
                     packed.size(), PackedInputCapacity - 1);
    return 0;
}

// Unpacks with a growing capacity, so no size limit is assumed. The buffer is released whether or
// not the write succeeds.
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

// Returns 2 for a bad capacity argument and 1 for a file that is too large, damaged or unusable.
// For example, "12k" stops strtol at 'k' and is rejected, and "" parses as 0, which the
// positive-count test rejects.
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
    const AssetFile* showFile = FindAssetFile(inPath);
    // With no capacity given and a name the show knows, that file's output capacity is used. An
    // unknown name keeps 0, which makes Unpack grow its capacity.
    if (!capacityText && showFile) capacity = showFile->outputCapacity;
    std::printf("%s: %zu bytes packed", inPath.c_str(), packed.size());
    // Checked before unpacking, so a file too large for the show is never expanded.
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
    const char* fault = CheckPictureFor(inPath, load.unpacked, &header);
    if (fault)
        std::printf(" -- not a picture the show can use: %s\n", fault);
    else
        std::printf(", a %d x %d picture of %d bits\n", header.width, header.height, header.bitsPerPixel);
    ReleaseDataBuffer(load.unpacked);
    return fault ? 1 : 0;
}

}  // namespace

// A lone "-" is an operand because it is shorter than two characters. Help outranks --version and
// any command, and a command with the wrong operand count falls through to the usage text and exit
// status 2.
int Run(int argc, char** argv) {
    // Options are taken wherever they stand until --; a lone "-" is a name.
    std::vector<std::string> operands;
    bool help = false, version = false, optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            operands.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            help = true;
        } else if (argument == "--version") {
            version = true;
        } else {
            std::fprintf(stderr, "zpk: unknown option %s (a name starting with '-' goes after --)\n", argument.c_str());
            std::fputs(Usage, stderr);
            return 2;
        }
    }
    const std::string command = operands.empty() ? "" : operands[0];
    if (help || command == "help") {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (version) {
        std::printf("zpk %s\n", MUZU_VERSION);
        return 0;
    }
    const std::size_t count = operands.size();
    if (command == "pack" && count == 3) return Pack(operands[1], operands[2]);
    if (command == "unpack" && count == 3) return UnpackFile(operands[1], operands[2]);
    if (command == "check" && (count == 2 || count == 3)) return Check(operands[1], count == 3 ? operands[2].c_str() : nullptr);
    std::fputs(Usage, stderr);
    return 2;
}

// Any exception escaping Run, whether a standard one with its message or any other, ends in a
// message on stderr and exit status 1.
int main(int argc, char** argv) {
    // Whatever fails beyond the checks above (memory, the library) is still a message and a failure.
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zpk: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "zpk: failed\n");
    }
    return 1;
}
