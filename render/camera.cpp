// The global camera: perspective at a fixed 4:3 aspect, then the look-at with +y up.
#include "render/camera.h"

#include "platform/win32.h"

// Static storage: fieldOfView and relativeTarget start at 0 and false until start-up writes them.
ViewCamera Camera;

void ViewCamera::LookAt() {
    double centreX = target.x, centreY = target.y, centreZ = target.z;
    if (relativeTarget) {
        centreX += eye.x;
        centreY += eye.y;
        centreZ += eye.z;
    }
    gluLookAt(eye.x, eye.y, eye.z, centreX, centreY, centreZ, 0.0, 1.0, 0.0);
}

void ApplyCamera() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(static_cast<double>(Camera.fieldOfView), 4.0 / 3.0, 0.2, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    Camera.LookAt();
}
