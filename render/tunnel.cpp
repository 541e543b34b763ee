// Tunnel rings, billboards and the scenes' base state, in immediate mode.
#include "render/tunnel.h"

#include <cmath>

#include "assets/asset_set.h"
#include "platform/win32.h"
#include "render/camera.h"
#include "render/screen.h"

namespace {
const float FullTurn = 6.2831855f;  // the float nearest 2 pi
}

void DrawTunnelRing(float x1, float y1, float z1, float r1, float x2, float y2, float z2, float r2, int segments) {
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    const float step = FullTurn / segments;
    const float du = 4.0f / segments;
    float a = 0.0f;
    float u = 0.0f;
    // The loop ends on the accumulated float angle: for some counts that is one quad more, over the first.
    do {
        const float a2 = a + step;
        const float u2 = u + du;
        glTexCoord2f(u, 0.0f);
        glVertex3f(x1 + r1 * std::cos(a), y1 + r1 * std::sin(a), z1);
        glTexCoord2f(u2, 0.0f);
        glVertex3f(x1 + r1 * std::cos(a2), y1 + r1 * std::sin(a2), z1);
        glTexCoord2f(u2, 1.0f);
        glVertex3f(x2 + r2 * std::cos(a2), y2 + r2 * std::sin(a2), z2);
        glTexCoord2f(u, 1.0f);
        glVertex3f(x2 + r2 * std::cos(a), y2 + r2 * std::sin(a), z2);
        a = a2;
        u = u2;
    } while (a < FullTurn);
    glEnd();
}

void DrawBillboard(int slot, float x, float y, float z, float halfSize) {
    BindSceneTexture(slot);

    // The picture's top row along y + h and its first column along x - h, facing +z.
    const float h = halfSize;
    glBegin(GL_QUADS);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(x + h, y + h, z);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(x - h, y + h, z);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(x - h, y - h, z);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(x + h, y - h, z);
    glEnd();
}

void SetTunnelState() {
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glEnable(GL_FOG);
    glFogf(GL_FOG_START, 20.0f);
    glFogf(GL_FOG_END, 80.0f);
    const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glFogfv(GL_FOG_COLOR, black);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_FLAT);

    Camera.eye = Vector3(0.0f, 0.0f, 0.0f);
    Camera.target = Vector3(0.0f, 0.0f, -1.0f);
    Camera.relativeTarget = true;
    Camera.fieldOfView = 100.0f;

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}
