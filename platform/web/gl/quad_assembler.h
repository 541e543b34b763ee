// The vertex a batch holds, and the split of immediate-mode quads into the triangles the real GL draws.
#pragma once

#include <vector>

#include <GL/gl.h>

// One vertex as the shaders take it: position in eye space, the current colour, the texture coordinates after
// the texture matrix (s, t and q; r is not used by 2D textures).
struct BatchVertex {
    GLfloat eye[4];
    GLfloat colour[4];
    GLfloat texCoord[3];
};

// Quads in, triangles out. GL 1.1 flat-shades a quad with its last vertex's colour; GLES flat-shades a triangle
// with its last vertex's, so each quad v0 v1 v2 v3 becomes (v0, v1, v3) and (v1, v2, v3): both end on v3, keep
// the quad's winding and share the diagonal v1-v3 that GL's own quad split uses.
class QuadAssembler {
public:
    void Begin() { pending = 0; }
    // Adds a vertex; every fourth completes a quad, appended to triangles as two triangles.
    void Add(const BatchVertex& vertex, std::vector<BatchVertex>& triangles);
    // The vertices of a quad left incomplete at glEnd are dropped, as GL drops them.
    void End() { pending = 0; }

private:
    BatchVertex corners[4];
    int pending = 0;
};
