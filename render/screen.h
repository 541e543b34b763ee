// Screen-space drawing: a full-screen tint, centred sprites from the scene pictures, and bitmap-font text.
#pragma once

#include "platform/win32.h"

// Every attribute group of OpenGL 1.1 (the system headers here define GL_ALL_ATTRIB_BITS with every bit set):
// what the tint, the text and the intro save and restore around themselves.
constexpr GLbitfield EveryAttributeGroup = 0xFFFFF;

// Both matrices pushed and set to identity (the sprites' -1..1 frame, y up); PopMatrices restores both.
void PushIdentityMatrices();
// Pops both matrices pushed by PushIdentityMatrices or the screen frame; leaves the modelview matrix current.
void PopMatrices();

// Covers the viewport with one blended colour; saves and restores every attribute and both matrices.
void DrawFullscreenQuad(float r, float g, float b, float a);

// Binds picture slot of SceneTextures for blended drawing with texturing on and texture generation off.
void BindSceneTexture(int slot);

// One picture of SceneTextures as a rectangle centred on (x, y) in the caller's matrices;
// size is the half-height, size * aspect the half-width. Leaves texturing and blending enabled.
void DrawSprite(int slot, float x, float y, float size, float alpha, float aspect);

// A line of text in the font picture; (x, y) is the left edge and vertical centre of the first glyph
// in screen fractions (0..1, y downwards). Saves and restores every attribute and both matrices.
void DrawString(const char* text, float x, float y, float size);
