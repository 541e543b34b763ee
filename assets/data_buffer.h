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
