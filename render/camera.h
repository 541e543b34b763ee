// The show's one camera and the operation that turns it into GL's projection and model-view matrices.
#pragma once

#include "mesh/vector3.h"

struct ViewCamera {
    Vector3 eye;
    Vector3 target;        // an offset from eye when relativeTarget is set
    float fieldOfView;     // vertical, degrees
    bool relativeTarget;

    void LookAt();
};

extern ViewCamera Camera;

void ApplyCamera();
