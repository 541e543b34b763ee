// A heap mesh of vertices and either triangle or quad faces, with face and vertex normal generation.
#pragma once

#include "mesh/vector3.h"
#include "platform/win32.h"

struct Vertex {
    float x, y, z;
    float r, g, b, a;
    Vector3 normal;  // zero when the array is allocated
    int index;       // the vertex's own number, where a generator sets it
};

struct TriangleFace {
    Vertex* corners[3];     // winding order, into the same mesh's vertices
    float texCoords[3][2];  // (s, t) per corner
    Vector3 normal;
};

struct QuadFace {
    Vertex* corners[4];
    float texCoords[4][2];
    Vector3 normal;
};

class Mesh {
public:
    static const int Triangles = 1;  // any other kind holds quads
    static const int Quads = 2;

    // Needs a current GL context: it reserves a display-list name.
    Mesh(int kind, int vertexCount, int faceCount);
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Discards the arrays and allocates new ones for the current kind; a failed vertex allocation says so.
    void Allocate(int vertexCount, int faceCount);
    void Release();
    void ComputeNormals();

    Vertex* vertices = nullptr;
    TriangleFace* triangles = nullptr;
    QuadFace* quads = nullptr;
    int vertexCount = 0;
    int faceCount = 0;
    // The spare words and flags, position, rotation and scale belong to the mesh record with these start
    // values, but nothing reads them.
    int spareWord1 = 0;
    int spareWord2;
    int kind;
    GLuint displayList;
    bool keepFaceNormals = false;
    bool spareFlag1 = false;
    bool spareFlag2 = true;
    int spareWord3 = 0;
    int spareWord4 = 0;
    Vector3 position;
    Vector3 rotation;
    Vector3 scale{1.0f, 1.0f, 1.0f};

private:
    bool AllocateVertices(int count);
    void AllocateFaces(int count);
};
