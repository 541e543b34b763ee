// The mesh object: construction, allocation (also when it fails) and normal generation.
#include <climits>

#include <gtest/gtest.h>

#include "mesh/mesh.h"
#include "tests/support/gl_context.h"

namespace {

// Every Mesh reserves a display list when constructed, so each test runs inside a small GL
// context.
class MeshTest : public ::testing::Test {
protected:
    TestGLContext gl{16, 16};
};

void ExpectVector(const Vector3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-6f);
    EXPECT_NEAR(v.y, y, 1e-6f);
    EXPECT_NEAR(v.z, z, 1e-6f);
}

void SetPosition(Vertex& v, float x, float y, float z) {
    v.x = x;
    v.y = y;
    v.z = z;
}

}  // namespace

// A fresh mesh has no arrays, unit scale, an origin position, keepFaceNormals off and spareFlag2
// on.
TEST_F(MeshTest, EmptyMeshHasNoArraysAndReservesADisplayList) {
    Mesh mesh(2, 0, 0);
    EXPECT_EQ(mesh.kind, 2);
    EXPECT_EQ(mesh.vertices, nullptr);
    EXPECT_EQ(mesh.triangles, nullptr);
    EXPECT_EQ(mesh.quads, nullptr);
    EXPECT_EQ(mesh.vertexCount, 0);
    EXPECT_EQ(mesh.faceCount, 0);
    EXPECT_NE(mesh.displayList, 0u);
    ExpectVector(mesh.scale, 1, 1, 1);
    ExpectVector(mesh.position, 0, 0, 0);
    EXPECT_FALSE(mesh.keepFaceNormals);
    EXPECT_TRUE(mesh.spareFlag2);

    Mesh other(1, 0, 0);
    // Every mesh reserves its own nonzero display list, so two meshes never share one.
    EXPECT_NE(other.displayList, mesh.displayList);
}

TEST_F(MeshTest, ConstructorAndAllocateMakeArraysOfTheMeshKind) {
    Mesh triangles(1, 3, 2);
    EXPECT_EQ(triangles.vertexCount, 3);
    EXPECT_EQ(triangles.faceCount, 2);
    // Kind 1 allocates triangles, and the quad pointer is left null.
    ASSERT_NE(triangles.triangles, nullptr);
    EXPECT_EQ(triangles.quads, nullptr);

    Mesh quads(2, 0, 0);
    quads.Allocate(8, 6);
    EXPECT_EQ(quads.vertexCount, 8);
    EXPECT_EQ(quads.faceCount, 6);
    ASSERT_NE(quads.vertices, nullptr);
    ASSERT_NE(quads.quads, nullptr);
    EXPECT_EQ(quads.triangles, nullptr);
    // Allocate starts every vertex and face normal at zero.
    for (int v = 0; v < 8; ++v) ExpectVector(quads.vertices[v].normal, 0, 0, 0);
    for (int f = 0; f < 6; ++f) ExpectVector(quads.quads[f].normal, 0, 0, 0);

    // Allocating zero of each frees both arrays and resets the counts. Release afterwards must
    // then cope with null arrays.
    quads.Allocate(0, 0);
    EXPECT_EQ(quads.vertices, nullptr);
    EXPECT_EQ(quads.quads, nullptr);
    EXPECT_EQ(quads.vertexCount, 0);
    EXPECT_EQ(quads.faceCount, 0);
    quads.Release();  // nothing left to free
}

TEST_F(MeshTest, FailedVertexAllocationLeavesNoVerticesAndGoesOnWithTheFaces) {
    // About 100 GB: more than this machine can give.
    Mesh mesh(2, 0, 0);
    testing::internal::CaptureStderr();
    // The two arrays are allocated independently. The failed vertex array is reported on standard
    // error and zeroed, yet the 4 quads are still made.
    mesh.Allocate(INT_MAX, 4);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("vtx"), std::string::npos) << said;
    EXPECT_NE(said.find("failed"), std::string::npos) << said;
    EXPECT_EQ(mesh.vertices, nullptr);
    EXPECT_EQ(mesh.vertexCount, 0);
    EXPECT_NE(mesh.quads, nullptr);
    EXPECT_EQ(mesh.faceCount, 4);

    // The constructor says nothing when it cannot allocate.
    testing::internal::CaptureStderr();
    // Unlike Allocate, the constructor fails silently and leaves both arrays null with zero
    // counts.
    Mesh huge(1, INT_MAX, INT_MAX);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(huge.vertices, nullptr);
    EXPECT_EQ(huge.triangles, nullptr);
    EXPECT_EQ(huge.vertexCount, 0);
    EXPECT_EQ(huge.faceCount, 0);
}

// The corners run counter-clockwise seen from +z, so the face normal is +z. With one face, every
// corner's normal is that face normal.
TEST_F(MeshTest, OneQuadPassesItsNormalToEveryCorner) {
    Mesh mesh(2, 4, 1);
    SetPosition(mesh.vertices[0], -1, -1, 0);
    SetPosition(mesh.vertices[1], 1, -1, 0);
    SetPosition(mesh.vertices[2], 1, 1, 0);
    SetPosition(mesh.vertices[3], -1, 1, 0);
    for (int c = 0; c < 4; ++c) mesh.quads[0].corners[c] = &mesh.vertices[c];
    mesh.vertices[0].normal = Vector3(5, 5, 5);  // stale values are cleared first
    mesh.ComputeNormals();
    ExpectVector(mesh.quads[0].normal, 0, 0, 1);
    for (int v = 0; v < 4; ++v) ExpectVector(mesh.vertices[v].normal, 0, 0, 1);
}

// Triangle 1's corners lie on a line, so its cross product is zero and stays zero when normalised.
// It adds nothing to its corners.
TEST_F(MeshTest, CollinearCornersAddNothingAndUnusedVerticesStayZero) {
    Mesh mesh(1, 5, 2);
    SetPosition(mesh.vertices[0], 0, 0, 0);
    SetPosition(mesh.vertices[1], 1, 0, 0);
    SetPosition(mesh.vertices[2], 0, 1, 0);
    SetPosition(mesh.vertices[3], 2, 0, 0);
    SetPosition(mesh.vertices[4], 7, 7, 7);
    Vertex* v = mesh.vertices;
    mesh.triangles[0].corners[0] = &v[0];
    mesh.triangles[0].corners[1] = &v[1];
    mesh.triangles[0].corners[2] = &v[2];
    mesh.triangles[1].corners[0] = &v[0];
    mesh.triangles[1].corners[1] = &v[1];
    mesh.triangles[1].corners[2] = &v[3];  // on the line through 0 and 1
    mesh.ComputeNormals();
    ExpectVector(mesh.triangles[0].normal, 0, 0, 1);
    ExpectVector(mesh.triangles[1].normal, 0, 0, 0);
    ExpectVector(v[0].normal, 0, 0, 1);
    // Vertex 3 is used only by the degenerate face, and vertex 4 by no face, so both end at zero.
    ExpectVector(v[3].normal, 0, 0, 0);
    ExpectVector(v[4].normal, 0, 0, 0);
}

// With keepFaceNormals set, the written face normals are neither recomputed nor normalised. Each
// vertex gets (3, 0, 0) + (0, 4, 0) = (3, 4, 0), scaled by 1/5 to (0.6, 0.8, 0).
TEST_F(MeshTest, KeptFaceNormalsAreSummedAsWrittenAndOnlyTheSumsNormalised) {
    Mesh mesh(1, 3, 2);
    SetPosition(mesh.vertices[0], 0, 0, 0);
    SetPosition(mesh.vertices[1], 1, 0, 0);
    SetPosition(mesh.vertices[2], 0, 1, 0);
    for (int f = 0; f < 2; ++f)
        for (int c = 0; c < 3; ++c) mesh.triangles[f].corners[c] = &mesh.vertices[c];
    mesh.keepFaceNormals = true;
    mesh.triangles[0].normal = Vector3(3, 0, 0);
    mesh.triangles[1].normal = Vector3(0, 4, 0);
    mesh.ComputeNormals();
    ExpectVector(mesh.triangles[0].normal, 3, 0, 0);
    ExpectVector(mesh.triangles[1].normal, 0, 4, 0);
    for (int v = 0; v < 3; ++v) ExpectVector(mesh.vertices[v].normal, 0.6f, 0.8f, 0);
}
