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
};

// How an expansion ended. Anything but LZWComplete means the packed data is damaged; the output then
// holds what was expanded up to that point and nothing outside either record was touched.
enum LZWResult {
    LZWComplete,       // the end code was reached
    LZWDataEnded,      // the input ran out before the end code
    LZWUnknownCode,    // a code beyond the next free one
    LZWOutputFull,     // the output record has no room for the next string
};
const char* DescribeLZWResult(LZWResult result);

// The code table, shared by every expansion between these two calls. Every string a code stands for has
// already been written once, so the table keeps where it stands and how long it is, and a code's string is
// copied from there: code k (256 and up) is the string of the code before it plus the next string's first byte.
extern const unsigned char** StringStarts;
extern std::uint32_t* StringLengths;
extern std::uint32_t BitBuffer;  // fetched bits not yet consumed, at the top end
extern int BitCount;

void InitLZWTables();
void FreeLZWTables();

// Expands the code stream at input's cursor, appending the bytes at output's cursor.
LZWResult ExpandLZW(DataBuffer* input, DataBuffer* output);

// The next 12-bit code, or LZWNoCode when the input ends first. Fetches ahead while 24 bits or fewer are held.
enum : int { LZWNoCode = -1 };
int ReadCode(DataBuffer* input);

// The byte at the record's cursor (0-255), advancing it; LZWNoCode once the record is used up.
int ReadByte(DataBuffer* record);
// Stores the byte at the record's cursor and advances it; false (and nothing stored) when the record is full.
bool WriteByte(unsigned char byte, DataBuffer* record);
