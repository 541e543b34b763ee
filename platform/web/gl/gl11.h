// OpenGL 1.1 and the GLU calls the show makes, with their GL 1.1 meaning, over WebGL 2 (or natively over a
// GLES 3 context): the calls themselves are declared by <GL/gl.h> and <GL/glu.h>.
// Immediate mode is gathered into one vertex buffer and drawn when the drawing state changes, at glClear and
// at glFlush: a backend calls glFlush before it presents a frame.
#pragma once

// Call once while a WebGL 2 (GLES 3) context is current: loads the real calls, builds the shader set and the
// vertex buffer, and starts from GL 1.1's initial state, with the context's viewport. False, with the reason
// on stderr, if any of it fails.
bool Gl11Start();
// Frees what Gl11Start made; the context must still be current.
void Gl11Stop();
