// DataBuffer allocation and release, and byte reads and writes at its cursor.
#include "assets/data_buffer.h"

// A negative size becomes 0. An empty record still gets a 1-byte block so data is not null, but
// with size 0 every read and write is refused.
DataBuffer* NewDataBuffer(std::int32_t size) {
    DataBuffer* buffer = new DataBuffer;
    buffer->size = size > 0 ? size : 0;
    buffer->cursor = 0;
    buffer->data = new unsigned char[buffer->size > 0 ? buffer->size : 1];
    return buffer;
}

void ReleaseDataBuffer(DataBuffer* buffer) {
    if (!buffer) return;
    delete[] buffer->data;
    delete buffer;
}

// The cursor is checked on both sides, so a cursor set below 0 or at size or beyond reads as used
// up.
int ReadByte(DataBuffer* record) {
    if (record->cursor < 0 || record->cursor >= record->size) return DataBufferEnd;
    return record->data[record->cursor++];
}

bool WriteByte(unsigned char byte, DataBuffer* record) {
    if (record->cursor < 0 || record->cursor >= record->size) return false;
    record->data[record->cursor++] = byte;
    return true;
}
