// Starting and stopping the layer on a current context.
#include "platform/web/gl/gl11.h"

#include "platform/web/gl/layer.h"
#include "platform/web/gl/real_gl.h"

bool Gl11Start() {
    if (!LoadRealGl() || !StartRenderer()) return false;
    ResetLayer();
    Real.GetIntegerv(GL_VIEWPORT, Layer.state.viewport.data());
    return true;
}

void Gl11Stop() {
    StopRenderer();
    ResetLayer();
}
