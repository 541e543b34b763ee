// Mesh storage and normals: arrays owned by the mesh, face normals from the first three corners.
#include "mesh/mesh.h"

#include <new>

Mesh::Mesh(int kind, int vertexCount, int faceCount) : kind(kind) {
    AllocateVertices(vertexCount);
    AllocateFaces(faceCount);
    displayList = glGenLists(1);
}

bool Mesh::AllocateVertices(int count) {
    vertexCount = 0;
    if (count == 0) return true;
    vertices = new (std::nothrow) Vertex[count];
    if (!vertices) return false;
    vertexCount = count;
    return true;
}

void Mesh::AllocateFaces(int count) {
    faceCount = 0;
    if (count == 0) return;
    if (kind == Triangles) {
        triangles = new (std::nothrow) TriangleFace[count];
        if (triangles) faceCount = count;
    } else {
        quads = new (std::nothrow) QuadFace[count];
        if (quads) faceCount = count;
    }
}

void Mesh::Allocate(int newVertexCount, int newFaceCount) {
    Release();
    if (!AllocateVertices(newVertexCount)) MessageBoxA(nullptr, "failed", "vtx", MB_OK);
    AllocateFaces(newFaceCount);
}

void Mesh::Release() {
    delete[] vertices;
    delete[] triangles;
    delete[] quads;
    vertices = nullptr;
    triangles = nullptr;
    quads = nullptr;
    vertexCount = 0;
    faceCount = 0;
}

namespace {

// e1 x e2 from the first three corners, normalised; collinear corners give the zero vector.
Vector3 FaceNormal(Vertex* const* corners) {
    const Vector3 e1(corners[1]->x - corners[0]->x, corners[1]->y - corners[0]->y, corners[1]->z - corners[0]->z);
    const Vector3 e2(corners[2]->x - corners[0]->x, corners[2]->y - corners[0]->y, corners[2]->z - corners[0]->z);
    Vector3 normal;
    normal.Cross(e1, e2);
    normal.Normalize();
    return normal;
}

template <typename Face, int CornerCount>
void SumFaceNormals(Face* faces, int count, bool keepFaceNormals) {
    for (int f = 0; f < count; ++f) {
        if (!keepFaceNormals) faces[f].normal = FaceNormal(faces[f].corners);
    }
    for (int f = 0; f < count; ++f) {
        for (int c = 0; c < CornerCount; ++c) faces[f].corners[c]->normal += faces[f].normal;
    }
}

}  // namespace

void Mesh::ComputeNormals() {
    for (int v = 0; v < vertexCount; ++v) vertices[v].normal = Vector3();
    // Face normals are all computed before any vertex sum, so the order of the two steps does not matter.
    if (kind == Triangles) {
        SumFaceNormals<TriangleFace, 3>(triangles, faceCount, keepFaceNormals);
    } else {
        SumFaceNormals<QuadFace, 4>(quads, faceCount, keepFaceNormals);
    }
    for (int v = 0; v < vertexCount; ++v) vertices[v].normal.Normalize();
}
