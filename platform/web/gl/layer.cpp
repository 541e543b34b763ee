// The layer's record and its error flag.
#include "platform/web/gl/layer.h"

Gl11Layer Layer;

void ResetLayer() { Layer = Gl11Layer{}; }

void RecordError(GLenum error) {
    if (Layer.error == GL_NO_ERROR) Layer.error = error;
}

bool OutsideBeginEnd() {
    if (!Layer.insideBegin) return true;
    RecordError(GL_INVALID_OPERATION);
    return false;
}
