// Reading a packed file into memory and expanding it, reporting what went wrong instead of acting on it.
#pragma once

#include <cstdint>
#include <string>

#include "assets/data_buffer.h"
#include "assets/lzw.h"

// Every data file of the show is read with this input capacity.
enum : std::int32_t { PackedInputCapacity = 1048576 };

enum PackedFault {
    PackedLoaded,      // unpacked holds the file
    PackedMissing,     // the file cannot be opened
    PackedNotRegular,  // something other than a regular file is at the path: see reason
    PackedUnreadable,  // reading it failed
    PackedTooLarge,    // the file and its closing byte do not fit inputCapacity (or a record at all)
    PackedDamaged,     // the expansion failed: see expansion
};

struct PackedLoad {
    PackedFault fault;
    LZWResult expansion;
    std::string reason;    // what the system said, or what the path is instead of a file
    DataBuffer* unpacked;  // size outputCapacity, cursor the unpacked length; set only when PackedLoaded
};

// Reads the regular file at hostPath in one go, appends the closing byte (a repeat of the last one, which lets the
// code reader fetch ahead while taking the end code) and expands it into outputCapacity bytes.
// The LZW tables must exist.
PackedLoad ReadPackedFile(const std::string& hostPath, std::int32_t outputCapacity, std::int32_t inputCapacity);

// Makes the first length bytes of input its data plus the closing byte, a repeat of the last byte (zero for
// an empty file); input must have room for length + 1 bytes.
void AppendClosingByte(DataBuffer* input, std::size_t length);

// Expands the packed bytes plus their closing byte, as ReadPackedFile does after reading.
PackedLoad ExpandPackedBytes(const unsigned char* bytes, std::size_t length, std::int32_t outputCapacity);
