// The layer's record, its error flag and what it has said.
#include "platform/web/gl/layer.h"

#include <cstdio>

Gl11Layer Layer;

void ResetLayer() { Layer = Gl11Layer{}; }

void RecordError(GLenum error) {
    if (Layer.error == GL_NO_ERROR) Layer.error = error;
}

void SayOnce(const std::string& message) {
    if (Layer.said.insert(message).second) std::fprintf(stderr, "%s\n", message.c_str());
}

bool OutsideBeginEnd() {
    if (!Layer.insideBegin) return true;
    RecordError(GL_INVALID_OPERATION);
    return false;
}
