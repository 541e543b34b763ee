// Drawing through the real GL: the shader set, the vertex buffer, and the real state each draw needs.
#pragma once

#include <GL/gl.h>

// Needs the real calls loaded and a GLES 3 / WebGL 2 context current: compiles and links every shader of the
// set and makes the vertex buffer. False, with the reason on stderr, if any of it fails.
bool StartRenderer();
void StopRenderer();

// Draws the gathered triangles with the layer's current state, then empties the batch. Says once, for each state
// the layer keeps but does not draw, that it was left out of a draw.
void DrawBatch();

// glClear with the layer's clear colour.
void ClearBuffers(GLbitfield mask);
