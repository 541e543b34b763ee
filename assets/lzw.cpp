// LZW expansion: a bit reader over 12-bit codes and a string walk that writes straight into the output.
#include "assets/lzw.h"

#include <cstring>

std::uint32_t* PrefixCodes = nullptr;
unsigned char* AppendChars = nullptr;
std::uint32_t BitBuffer = 0;
int BitCount = 0;

// The length of each code's string, so a string can be checked against the room left and written in place.
static std::uint32_t* StringLengths = nullptr;

const char* DescribeLZWResult(LZWResult result) {
    switch (result) {
    case LZWComplete: return "complete";
    case LZWDataEnded: return "the data ends before its end code";
    case LZWUnknownCode: return "a code that is not defined yet";
    case LZWOutputFull: return "it unpacks to more than its output capacity";
    }
    return "unknown";
}

void InitLZWTables() {
    PrefixCodes = new std::uint32_t[LZWTableSize];
    AppendChars = new unsigned char[LZWTableSize];
    StringLengths = new std::uint32_t[LZWTableSize];
}

void FreeLZWTables() {
    delete[] PrefixCodes;
    PrefixCodes = nullptr;
    delete[] AppendChars;
    AppendChars = nullptr;
    delete[] StringLengths;
    StringLengths = nullptr;
}

int ReadByte(DataBuffer* record) {
    if (record->cursor < 0 || record->cursor >= record->size) return LZWNoCode;
    return record->data[record->cursor++];
}

bool WriteByte(unsigned char byte, DataBuffer* record) {
    if (record->cursor < 0 || record->cursor >= record->size) return false;
    record->data[record->cursor++] = byte;
    return true;
}

int ReadCode(DataBuffer* input) {
    while (BitCount <= 24) {
        const int byte = ReadByte(input);
        if (byte == LZWNoCode) break;
        BitBuffer |= static_cast<std::uint32_t>(byte) << (24 - BitCount);
        BitCount += 8;
    }
    if (BitCount < 12) return LZWNoCode;
    const int code = static_cast<int>(BitBuffer >> 20);
    BitBuffer <<= 12;
    BitCount -= 12;
    return code;
}

unsigned char* DecodeString(unsigned char* position, unsigned code) {
    while (code > 255) {
        *position-- = AppendChars[code];
        code = PrefixCodes[code];
    }
    *position = static_cast<unsigned char>(code);
    return position;
}

LZWResult ExpandLZW(DataBuffer* input, DataBuffer* output) {
    std::memset(PrefixCodes, 0, LZWTableSize * sizeof *PrefixCodes);
    std::memset(AppendChars, 0, LZWTableSize);
    for (unsigned code = 0; code < LZWTableSize; ++code) StringLengths[code] = code < 256 ? 1 : 0;
    // The end code as a first code reads its cleared entry: a zero byte after the zero prefix.
    StringLengths[LZWEndCode] = 2;
    BitBuffer = 0;
    BitCount = 0;
    unsigned nextCode = LZWFirstDefinedCode;

    // The first code is taken as a byte whatever its value; only the end code may stand there besides.
    const int first = ReadCode(input);
    if (first == LZWNoCode) return LZWDataEnded;
    unsigned previous = static_cast<unsigned>(first);
    if (previous > 255 && previous != LZWEndCode) return LZWUnknownCode;
    unsigned char current = static_cast<unsigned char>(previous);
    if (!WriteByte(current, output)) return LZWOutputFull;

    for (;;) {
        const int read = ReadCode(input);
        if (read == LZWNoCode) return LZWDataEnded;
        const unsigned code = static_cast<unsigned>(read);
        if (code == LZWEndCode) return LZWComplete;

        unsigned char* start = output->data + output->cursor;
        const std::int64_t room = static_cast<std::int64_t>(output->size) - output->cursor;
        std::uint32_t length;
        if (code < nextCode) {
            length = StringLengths[code];
            if (length > room) return LZWOutputFull;
            DecodeString(start + length - 1, code);
        } else if (code == nextCode) {
            // The code about to be defined: the previous string followed by its own first byte.
            length = StringLengths[previous] + 1;
            if (length > room) return LZWOutputFull;
            start[length - 1] = current;
            DecodeString(start + length - 2, previous);
        } else {
            return LZWUnknownCode;
        }
        current = start[0];
        output->cursor += static_cast<std::int32_t>(length);

        if (nextCode <= LZWLastDefinedCode) {
            PrefixCodes[nextCode] = previous;
            AppendChars[nextCode] = current;
            StringLengths[nextCode] = StringLengths[previous] + 1;
            ++nextCode;
        }
        previous = code;
    }
}
