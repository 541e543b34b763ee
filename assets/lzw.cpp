// LZW expansion: a bit reader over 12-bit codes, each string copied from where it was written before, and the
// code tables walked string by string once a stream leaves the codes that copying can follow.
#include "assets/lzw.h"

#include <cstring>

std::uint32_t* PrefixCodes = nullptr;
unsigned char* AppendChars = nullptr;
unsigned char DecodeStack[LZWStackSize];
const unsigned char** StringStarts = nullptr;
std::uint32_t* StringLengths = nullptr;
namespace {

std::uint32_t BitBuffer = 0;  // fetched bits not yet consumed, at the top end
int BitCount = 0;

// Where the literal codes' strings stand.
struct LiteralBytes {
    unsigned char bytes[256];
    LiteralBytes() {
        for (int i = 0; i < 256; ++i) bytes[i] = static_cast<unsigned char>(i);
    }
};
const LiteralBytes Literals;

}  // namespace

const char* DescribeLZWResult(LZWResult result) {
    switch (result) {
    case LZWComplete: return "complete";
    case LZWDataEnded: return "the data ends before its end code";
    case LZWStringTooLong: return "a code whose string never ends";
    case LZWOutputFull: return "it unpacks to more than its output capacity";
    }
    return "unknown";
}

void InitLZWTables() {
    PrefixCodes = new std::uint32_t[LZWTableSize];
    AppendChars = new unsigned char[LZWTableSize];
    StringStarts = new const unsigned char*[LZWTableSize];
    StringLengths = new std::uint32_t[LZWTableSize];
}

void FreeLZWTables() {
    delete[] PrefixCodes;
    PrefixCodes = nullptr;
    delete[] AppendChars;
    AppendChars = nullptr;
    delete[] StringStarts;
    StringStarts = nullptr;
    delete[] StringLengths;
    StringLengths = nullptr;
}

int ReadCode(DataBuffer* input) {
    while (BitCount <= 24) {
        const int byte = ReadByte(input);
        if (byte == DataBufferEnd) break;
        BitBuffer |= static_cast<std::uint32_t>(byte) << (24 - BitCount);
        BitCount += 8;
    }
    if (BitCount < 12) return LZWNoCode;
    const int code = static_cast<int>(BitBuffer >> 20);
    BitBuffer <<= 12;
    BitCount -= 12;
    return code;
}

int DecodeString(int position, unsigned code) {
    // Codes and prefixes are below 4096, inside the tables; only the stack can run out.
    while (code > 255) {
        if (position >= static_cast<int>(LZWStackSize)) return LZWNoCode;
        DecodeStack[position++] = AppendChars[code];
        code = PrefixCodes[code];
    }
    if (position >= static_cast<int>(LZWStackSize)) return LZWNoCode;
    DecodeStack[position] = static_cast<unsigned char>(code);
    return position;
}

LZWResult ExpandLZW(DataBuffer* input, DataBuffer* output) {
    std::memset(PrefixCodes, 0, LZWTableSize * sizeof *PrefixCodes);
    std::memset(AppendChars, 0, LZWTableSize);
    for (unsigned code = 0; code < 256; ++code) {
        StringStarts[code] = &Literals.bytes[code];
        StringLengths[code] = 1;
    }
    BitBuffer = 0;
    BitCount = 0;
    unsigned nextCode = LZWFirstDefinedCode;

    // The first code is taken as a byte whatever its value, even the end code.
    const int first = ReadCode(input);
    if (first == LZWNoCode) return LZWDataEnded;
    unsigned previous = static_cast<unsigned>(first);
    unsigned char current = static_cast<unsigned char>(previous);
    const unsigned char* previousWritten = output->data + output->cursor;
    if (!WriteByte(current, output)) return LZWOutputFull;

    // Copying holds while the first code was a byte and every code is defined or the next one: then each
    // code's string is exactly what was written for it. Any other code (a first code of 256 or more, which
    // wrote only its low byte, or one beyond the next free code, taken as that one) can make the tables
    // stand for strings never written, so from there on every string is walked through the tables.
    bool copying = previous < LZWFirstDefinedCode;
    for (;;) {
        const int read = ReadCode(input);
        if (read == LZWNoCode) return LZWDataEnded;
        const unsigned code = static_cast<unsigned>(read);
        if (code == LZWEndCode) return LZWComplete;
        if (code > nextCode) copying = false;

        unsigned char* start = output->data + output->cursor;
        const std::int64_t room = static_cast<std::int64_t>(output->size) - output->cursor;
        std::uint32_t length;
        if (copying && code < nextCode) {
            length = StringLengths[code];
            if (length > room) return LZWOutputFull;
            std::memcpy(start, StringStarts[code], length);
        } else if (copying) {
            // The code about to be defined: the previous string followed by the current byte.
            length = StringLengths[previous] + 1;
            if (length > room) return LZWOutputFull;
            std::memcpy(start, StringStarts[previous], length - 1);
            start[length - 1] = current;
        } else {
            int top;
            if (code < nextCode) {
                top = DecodeString(0, code);
            } else {
                DecodeStack[0] = current;
                top = DecodeString(1, previous);
            }
            if (top == LZWNoCode) return LZWStringTooLong;
            length = static_cast<std::uint32_t>(top) + 1;
            if (length > room) return LZWOutputFull;
            for (int i = top; i >= 0; --i) start[top - i] = DecodeStack[i];
        }
        current = start[0];
        output->cursor += static_cast<std::int32_t>(length);

        if (nextCode <= LZWLastDefinedCode) {
            PrefixCodes[nextCode] = previous;
            AppendChars[nextCode] = current;
            if (copying) {
                // The previous string and this string's first byte stand together right where they were written.
                StringStarts[nextCode] = previousWritten;
                StringLengths[nextCode] = StringLengths[previous] + 1;
            }
            ++nextCode;
        }
        previous = code;
        previousWritten = start;
    }
}
