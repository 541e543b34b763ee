// The sphere generator: south pole, 2n + 1 rings, north pole; fans at the poles and two triangles per band cell.
#include "mesh/generators.h"

#include <cmath>

namespace {

const double FullTurn = 6.2832;  // the show's constant for a full turn, slightly more than 2 pi

void SetPosition(Vertex& vertex, float x, float y, float z) {
    vertex.x = x;
    vertex.y = y;
    vertex.z = z;
}

void SetTriangle(TriangleFace& face, Vertex* c0, Vertex* c1, Vertex* c2, const float (&st)[3][2]) {
    face.corners[0] = c0;
    face.corners[1] = c1;
    face.corners[2] = c2;
    for (int c = 0; c < 3; ++c) {
        face.texCoords[c][0] = st[c][0];
        face.texCoords[c][1] = st[c][1];
    }
}

}  // namespace

void BuildSphere(Mesh* mesh, float radius, int segments, int rings) {
    // Sizes for n rings per hemisphere and S segments: 2n + 1 rings plus two poles, and S fan
    // triangles at each pole plus 2S per band across 2n bands. With n = 1 and S = 4 that is 3
    // rings, 14 vertices and 24 faces.
    const int S = segments;
    const int n = rings;
    const int ringCount = 2 * n + 1;
    mesh->Allocate(ringCount * S + 2, (4 * n + 2) * S);
    // A failed allocation leaves the mesh without colours or normals.
    if (!mesh->vertices || !mesh->triangles) return;  // nothing to write into

    const double r = radius;
    // A quarter turn is split into n + 1 steps, so ring n + 1 lies on the equator.
    const double latitudeStep = FullTurn / (4 * n + 4);
    Vertex* const southPole = &mesh->vertices[0];
    Vertex* const northPole = &mesh->vertices[ringCount * S + 1];
    SetPosition(*southPole, 0.0f, static_cast<float>(-r), 0.0f);
    for (int k = 1; k <= ringCount; ++k) {
        float y;
        float ringRadius;
        if (k <= n + 1) {  // southern rings up to the equator
            const double a = k * latitudeStep;
            y = static_cast<float>(-r * std::cos(a));
            ringRadius = static_cast<float>(r * std::sin(a));
        } else {
            // Northern rings count steps up from the equator, so ring 2n + 1 stops one step below
            // the north pole, mirroring ring 1 above the south pole.
            const double a = (k - n - 1) * latitudeStep;
            y = static_cast<float>(r * std::sin(a));
            ringRadius = static_cast<float>(r * std::cos(a));
        }
        for (int j = 0; j < S; ++j) {
            // j stays below S, so no vertex repeats the first one of its ring.
            const double b = j * FullTurn / S;
            SetPosition(mesh->vertices[1 + (k - 1) * S + j], static_cast<float>(ringRadius * std::sin(b)), y,
                        static_cast<float>(ringRadius * std::cos(b)));
        }
    }
    SetPosition(*northPole, 0.0f, static_cast<float>(r), 0.0f);

    // s grows by u per segment and reaches 3 at the seam; t grows by v per ring.
    const float u = 3.0f / S;
    const float v = 3.0f / (2 * n + 3);
    // j % S wraps column S back to column 0, which closes each ring at the seam while its texture
    // s there is still u * S.
    auto ring = [&](int k, int j) { return &mesh->vertices[1 + (k - 1) * S + j % S]; };
    TriangleFace* face = mesh->triangles;
    for (int j = 0; j < S; ++j) {
        SetTriangle(*face++, southPole, ring(1, j + 1), ring(1, j), {{0.5f, 0.0f}, {u * (j + 1), v}, {u * j, v}});
    }
    // Every band cell between rings k and k + 1 takes two faces, so face ends exactly at the
    // allocated count.
    for (int k = 1; k <= 2 * n; ++k) {
        for (int j = 0; j < S; ++j) {
            SetTriangle(*face++, ring(k, j), ring(k, j + 1), ring(k + 1, j),
                        {{u * j, v * k}, {u * (j + 1), v * k}, {u * j, v * (k + 1)}});
            SetTriangle(*face++, ring(k, j + 1), ring(k + 1, j + 1), ring(k + 1, j),
                        {{u * (j + 1), v * k}, {u * (j + 1), v * (k + 1)}, {u * j, v * (k + 1)}});
        }
    }
    for (int j = 0; j < S; ++j) {
        SetTriangle(*face++, ring(ringCount, j), ring(ringCount, j + 1), northPole,
                    {{u * j, v * ringCount}, {u * (j + 1), v * ringCount}, {0.5f, 1.0f}});
    }

    for (int i = 0; i < mesh->vertexCount; ++i) {
        Vertex& vertex = mesh->vertices[i];
        vertex.r = vertex.g = vertex.b = vertex.a = 1.0f;
    }
    // The normals need every corner pointer written, so this comes last.
    mesh->ComputeNormals();
}
