// Starting and stopping the layer on a current context.
#include "platform/web/gl/gl11.h"

#include "platform/web/gl/layer.h"
#include "platform/web/gl/real_gl.h"
#include "platform/web/gl/real_state.h"

bool Gl11Start() {
    if (!LoadRealGl()) return false;
    ForgetRealState();
    if (!StartRenderer()) return false;
    ResetLayer();
    Real.GetIntegerv(GL_VIEWPORT, Layer.state.viewport.data());
    return true;
}

void Gl11Stop() {
    StopRenderer();
    ResetLayer();
}
