// LZW expansion with fixed 12-bit codes: codes 0-255 are bytes, 256-4094 are defined as the stream goes,
// 4095 ends the data; no reset code, the table freezes once 4094 is defined.
#pragma once

#include <cstdint>

#include "assets/data_buffer.h"

enum : unsigned {
    LZWFirstDefinedCode = 256,
    LZWLastDefinedCode = 4094,
    LZWEndCode = 4095,
    LZWTableSize = 5021,
    LZWStackSize = 4000,
};

// How an expansion ended. Anything but LZWComplete means the packed data is damaged; the output then
// holds what was expanded up to that point and nothing outside either record was touched.
enum LZWResult {
    LZWComplete,       // the end code was reached
    LZWDataEnded,      // the input ran out before the end code
    LZWStringTooLong,  // a string that does not fit the decode stack: a code whose prefixes lead back to it
    LZWOutputFull,     // the output record has no room for the next string
};
const char* DescribeLZWResult(LZWResult result);

// The code tables, shared by every expansion between these two calls. Code k (256 and up) stands for the
// string of PrefixCodes[k] followed by AppendChars[k]; entries not yet defined are zero.
extern std::uint32_t* PrefixCodes;
extern unsigned char* AppendChars;
extern unsigned char DecodeStack[LZWStackSize];  // one string, last byte first
// A faster view of the same table: while a stream only uses codes that are defined or about to be, every
// string a code stands for has already been written once, and it is copied from where it stands.
extern const unsigned char** StringStarts;
extern std::uint32_t* StringLengths;

void InitLZWTables();
void FreeLZWTables();

// Expands the code stream at input's cursor, appending the bytes at output's cursor.
LZWResult ExpandLZW(DataBuffer* input, DataBuffer* output);

// The next 12-bit code, or LZWNoCode when the input ends first. Fetches ahead while 24 bits or fewer are held.
enum : int { LZWNoCode = -1 };
int ReadCode(DataBuffer* input);

// Writes the string of code into DecodeStack from position on, last byte first, and returns the position of
// its first byte; LZWNoCode when the string would run past the stack's end.
int DecodeString(int position, unsigned code);
