// DataBuffer: an owned heap byte block with its size and a cursor, the unit the loader and decoder pass around.
#pragma once

#include <cstdint>

struct DataBuffer {
    std::int32_t size;    // bytes in data
    std::int32_t cursor;  // next byte to read or write
    unsigned char* data;  // owned, size bytes
};

// A new record of size bytes (contents not initialised), cursor 0.
DataBuffer* NewDataBuffer(std::int32_t size);
// Releases the data block, then the record.
void ReleaseDataBuffer(DataBuffer* buffer);

// What ReadByte returns once the record is used up.
enum : int { DataBufferEnd = -1 };
// The byte at the record's cursor (0-255), advancing it; DataBufferEnd once the record is used up.
int ReadByte(DataBuffer* record);
// Stores the byte at the record's cursor and advances it; false (and nothing stored) when the record is full.
bool WriteByte(unsigned char byte, DataBuffer* record);
