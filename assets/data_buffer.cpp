// DataBuffer allocation and release.
#include "assets/data_buffer.h"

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
