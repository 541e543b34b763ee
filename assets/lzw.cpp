// LZW expansion: a bit reader over 12-bit codes, and each string copied from where it was written before.
#include "assets/lzw.h"

#include <cstring>

const unsigned char** StringStarts = nullptr;
std::uint32_t* StringLengths = nullptr;
std::uint32_t BitBuffer = 0;
int BitCount = 0;

namespace {

// Where the literal codes' strings stand.
struct LiteralBytes {
    unsigned char bytes[256];
    LiteralBytes() {
        for (int i = 0; i < 256; ++i) bytes[i] = static_cast<unsigned char>(i);
    }
};
const LiteralBytes Literals;

// The end code taken as the first code writes its low byte, but as the string that the next definition
// extends it is its never-defined entry: a zero byte after the zero prefix. That one definition gets its
// own three bytes, since its string stands nowhere in the output.
const unsigned char EndCodeString[2] = {0, 0};
unsigned char FirstDefinitionAfterEndCode[3];

}  // namespace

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
    StringStarts = new const unsigned char*[LZWTableSize];
    StringLengths = new std::uint32_t[LZWTableSize];
}

void FreeLZWTables() {
    delete[] StringStarts;
    StringStarts = nullptr;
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

LZWResult ExpandLZW(DataBuffer* input, DataBuffer* output) {
    for (unsigned code = 0; code < 256; ++code) {
        StringStarts[code] = &Literals.bytes[code];
        StringLengths[code] = 1;
    }
    StringStarts[LZWEndCode] = EndCodeString;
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
    // Where the previous code's string was written, and whether that is its string (not so for the end code).
    const unsigned char* previousWritten = output->data + output->cursor;
    bool previousInPlace = previous != LZWEndCode;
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
            std::memcpy(start, StringStarts[code], length);
        } else if (code == nextCode) {
            // The code about to be defined: the previous string followed by the current byte.
            length = StringLengths[previous] + 1;
            if (length > room) return LZWOutputFull;
            std::memcpy(start, StringStarts[previous], length - 1);
            start[length - 1] = current;
        } else {
            return LZWUnknownCode;
        }
        current = start[0];
        output->cursor += static_cast<std::int32_t>(length);

        if (nextCode <= LZWLastDefinedCode) {
            // The previous string and this string's first byte stand together right where they were written.
            if (previousInPlace) {
                StringStarts[nextCode] = previousWritten;
            } else {
                FirstDefinitionAfterEndCode[0] = FirstDefinitionAfterEndCode[1] = 0;
                FirstDefinitionAfterEndCode[2] = current;
                StringStarts[nextCode] = FirstDefinitionAfterEndCode;
            }
            StringLengths[nextCode] = StringLengths[previous] + 1;
            ++nextCode;
        }
        previous = code;
        previousWritten = start;
        previousInPlace = true;
    }
}
