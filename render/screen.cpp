// Screen-space drawing: full-screen tint, sprites and bitmap-font text in immediate mode.
#include "render/screen.h"

#include "assets/asset_set.h"
#include "platform/win32.h"

namespace {

// Both matrices pushed and set to the screen frame: x from 0 (left) to 1 (right), y from 0 (top) to 1 (bottom).
void PushScreenFrame() {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, 1.0, 1.0, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

}  // namespace

void PushIdentityMatrices() {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void PopMatrices() {
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void DrawFullscreenQuad(float r, float g, float b, float a) {
    glPushAttrib(EveryAttributeGroup);
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    PushScreenFrame();

    // Top left, bottom left, bottom right, top right: counter-clockwise on screen, so culling keeps it.
    glBegin(GL_QUADS);
    glColor4f(r, g, b, a);
    glVertex2f(0.0f, 0.0f);
    glColor4f(r, g, b, a);
    glVertex2f(0.0f, 1.0f);
    glColor4f(r, g, b, a);
    glVertex2f(1.0f, 1.0f);
    glColor4f(r, g, b, a);
    glVertex2f(1.0f, 0.0f);
    glEnd();

    PopMatrices();
    glPopAttrib();
}

void BindSceneTexture(int slot) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, SceneTextures[slot]);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glEnable(GL_BLEND);
}

void DrawSprite(int slot, float x, float y, float size, float alpha, float aspect) {
    BindSceneTexture(slot);

    // With y up, t = 0 (the picture's top row) lands on the top edge; counter-clockwise on screen.
    const float w = size * aspect;
    glBegin(GL_QUADS);
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(x + w, y + size);
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(x - w, y + size);
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(x - w, y - size);
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(x + w, y - size);
    glEnd();
}

void DrawString(const char* text, float x, float y, float size) {
    glPushAttrib(EveryAttributeGroup);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_FOG);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, FontTexture);
    PushScreenFrame();

    glBegin(GL_QUADS);
    const float top = static_cast<float>(y - 0.05 * size);
    const float bottom = static_cast<float>(y + 0.05 * size);
    const float width = static_cast<float>(0.075 * size);
    for (int i = 0; text[i] != '\0'; ++i) {
        // The atlas is 16 by 8 cells from "!" on; its last cell holds the space.
        int column = 15;
        int row = 7;
        if (text[i] != ' ') {
            const int code = static_cast<signed char>(text[i]) - 33;
            column = code % 16;
            row = code / 16;
        }
        const float s0 = column * 0.0625f;
        const float s1 = (column + 1) * 0.0625f;
        const float t0 = row * 0.125f;
        const float t1 = (row + 1) * 0.125f;
        const float left = static_cast<float>(x + i * size * 0.055);
        const float right = left + width;
        glTexCoord2f(s0, t0);
        glVertex2f(left, top);
        glTexCoord2f(s0, t1);
        glVertex2f(left, bottom);
        glTexCoord2f(s1, t1);
        glVertex2f(right, bottom);
        glTexCoord2f(s1, t0);
        glVertex2f(right, top);
    }
    glEnd();

    PopMatrices();
    glPopAttrib();
}
