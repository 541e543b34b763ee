// The cube generator: eight corners, six outward-facing quads.
#include "mesh/generators.h"

namespace {

const float CornerSigns[8][3] = {
    {-1, -1, +1}, {+1, -1, +1}, {+1, +1, +1}, {-1, +1, +1},
    {-1, -1, -1}, {+1, -1, -1}, {+1, +1, -1}, {-1, +1, -1},
};

// z = +h, x = +h, z = -h, x = -h, y = +h, y = -h; each counter-clockwise seen from outside.
const int QuadCorners[6][4] = {
    {0, 1, 2, 3}, {1, 5, 6, 2}, {5, 4, 7, 6}, {4, 0, 3, 7}, {3, 2, 6, 7}, {1, 0, 4, 5},
};

const float QuadTexCoords[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

}  // namespace

void BuildCube(Mesh* mesh, float halfSize) {
    mesh->kind = Mesh::Quads;
    mesh->Allocate(8, 6);
    if (!mesh->vertices || !mesh->quads) return;  // nothing to write into

    for (int v = 0; v < 8; ++v) {
        Vertex& vertex = mesh->vertices[v];
        vertex.x = CornerSigns[v][0] * halfSize;
        vertex.y = CornerSigns[v][1] * halfSize;
        vertex.z = CornerSigns[v][2] * halfSize;
        vertex.index = v;
    }
    for (int q = 0; q < 6; ++q) {
        for (int c = 0; c < 4; ++c) {
            mesh->quads[q].corners[c] = &mesh->vertices[QuadCorners[q][c]];
            mesh->quads[q].texCoords[c][0] = QuadTexCoords[c][0];
            mesh->quads[q].texCoords[c][1] = QuadTexCoords[c][1];
        }
    }
    mesh->faceCount = 6;
    mesh->keepFaceNormals = false;
    mesh->ComputeNormals();
    for (int v = 0; v < 8; ++v) {
        Vertex& vertex = mesh->vertices[v];
        vertex.r = vertex.g = vertex.b = vertex.a = 1.0f;
    }
}
