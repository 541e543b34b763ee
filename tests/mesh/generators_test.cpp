// The cube and sphere generators: counts, positions, faces, texture coordinates and outward normals.
#include <cmath>

#include <gtest/gtest.h>

#include "mesh/generators.h"
#include "tests/support/gl_context.h"

namespace {

// Each test gets a 16 by 16 GL context for its whole run, because constructing a Mesh reserves a
// display list.
class GeneratorTest : public ::testing::Test {
protected:
    TestGLContext gl{16, 16};
};

// The default tolerance of 1e-4 absorbs float rounding. The sphere tests pass 2e-3 because their
// expected ring values are written to four decimals.
void ExpectPosition(const Vertex& v, float x, float y, float z, float tolerance = 1e-4f) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

// Face corners are pointers into mesh.vertices, so the pointer difference is the vertex's index.
// It is only meaningful for a pointer into that same array.
int IndexOf(const Mesh& mesh, const Vertex* v) { return static_cast<int>(v - mesh.vertices); }

// The order of the corners is checked, not just the set of corners, since the order fixes the
// winding.
void ExpectCorners(const Mesh& mesh, int face, int a, int b, int c) {
    const TriangleFace& t = mesh.triangles[face];
    EXPECT_EQ(IndexOf(mesh, t.corners[0]), a) << "triangle " << face;
    EXPECT_EQ(IndexOf(mesh, t.corners[1]), b) << "triangle " << face;
    EXPECT_EQ(IndexOf(mesh, t.corners[2]), c) << "triangle " << face;
}

// Every face normal is a unit vector pointing away from the centre.
template <typename Face, int Corners>
void ExpectOutwardNormals(const Face* faces, int count) {
    // The corner sum is the centroid times Corners, so its dot product with the normal has the
    // centroid's sign without dividing. A positive value means the normal points away from the
    // origin, where both generated shapes are centred.
    for (int f = 0; f < count; ++f) {
        float cx = 0, cy = 0, cz = 0;
        for (int c = 0; c < Corners; ++c) {
            cx += faces[f].corners[c]->x;
            cy += faces[f].corners[c]->y;
            cz += faces[f].corners[c]->z;
        }
        const Vector3& n = faces[f].normal;
        EXPECT_NEAR(n.Length(), 1.0f, 1e-5f) << "face " << f;
        EXPECT_GT(n.x * cx + n.y * cy + n.z * cz, 0.0f) << "face " << f;
    }
}

}  // namespace

TEST_F(GeneratorTest, CubeHasEightCornersAndSixOutwardQuads) {
    Mesh mesh(1, 3, 3);  // whatever it held is replaced, kind included
    // A size of 10 puts every corner at plus or minus 10 on each axis, so vertices 0 and 6 are
    // opposite corners.
    BuildCube(&mesh, 10.0f);
    // Kind 2 holds quads, so the triangle pointer must stay null.
    ASSERT_EQ(mesh.kind, 2);
    ASSERT_EQ(mesh.vertexCount, 8);
    ASSERT_EQ(mesh.faceCount, 6);
    EXPECT_EQ(mesh.triangles, nullptr);
    ExpectPosition(mesh.vertices[0], -10, -10, 10);
    ExpectPosition(mesh.vertices[6], 10, 10, -10);
    // The faces come in the order front, right, back, left, top, bottom. Each face's normal is a
    // unit axis.
    const float axes[6][3] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (int q = 0; q < 6; ++q) {
        EXPECT_FLOAT_EQ(mesh.quads[q].normal.x, axes[q][0]) << "quad " << q;
        EXPECT_FLOAT_EQ(mesh.quads[q].normal.y, axes[q][1]) << "quad " << q;
        EXPECT_FLOAT_EQ(mesh.quads[q].normal.z, axes[q][2]) << "quad " << q;
        // Every quad maps the whole texture, with its corners taken counter-clockwise from (0, 0).
        const float st[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(mesh.quads[q].texCoords[c][0], st[c][0]);
            EXPECT_EQ(mesh.quads[q].texCoords[c][1], st[c][1]);
        }
    }
    ExpectOutwardNormals<QuadFace, 4>(mesh.quads, 6);
    // A cube corner touches three faces, and its normal is their normalised sum. For vertex 7 that
    // is (-1, 1, -1) of length sqrt(3), giving about 0.577 per component.
    const float k = 1.0f / std::sqrt(3.0f);
    EXPECT_NEAR(mesh.vertices[7].normal.x, -k, 1e-6f);
    EXPECT_NEAR(mesh.vertices[7].normal.y, k, 1e-6f);
    EXPECT_NEAR(mesh.vertices[7].normal.z, -k, 1e-6f);
    for (int v = 0; v < 8; ++v) {
        EXPECT_EQ(mesh.vertices[v].index, v);
        EXPECT_EQ(mesh.vertices[v].r, 1.0f);
        EXPECT_EQ(mesh.vertices[v].a, 1.0f);
    }
}

TEST_F(GeneratorTest, SmallSphereRingsFacesAndTextureCoordinates) {
    Mesh mesh(1, 0, 0);
    BuildSphere(&mesh, 10.0f, 4, 2);
    // Two extra rings give 2 * 2 + 1 = 5 rings of 4 vertices plus two poles, which is 22 vertices.
    // There are 4 + 4 fan triangles and 4 bands of 4 quads split in two, which is 40 faces.
    ASSERT_EQ(mesh.vertexCount, 22);
    ASSERT_EQ(mesh.faceCount, 40);
    ExpectPosition(mesh.vertices[0], 0, -10, 0);
    ExpectPosition(mesh.vertices[21], 0, 10, 0);
    // The rings sit 30 degrees apart from the south pole, so y = -10 cos(30(k + 1) degrees) and
    // the radius is 10 sin of the same angle. Ring k, slice j is vertex 1 + 4k + j.
    const float ringY[5] = {-8.6602f, -5.0f, 0.0f, 5.0f, 8.6603f};
    const float ringRadius[5] = {5.0f, 8.6603f, 10.0f, 8.6602f, 5.0f};
    for (int k = 0; k < 5; ++k) {
        // j = 0 on +z, j = 1 on +x, j = 2 on -z, j = 3 on -x.
        const float r = ringRadius[k];
        ExpectPosition(mesh.vertices[1 + 4 * k], 0, ringY[k], r, 2e-3f);
        ExpectPosition(mesh.vertices[2 + 4 * k], r, ringY[k], 0, 2e-3f);
        ExpectPosition(mesh.vertices[3 + 4 * k], 0, ringY[k], -r, 2e-3f);
        ExpectPosition(mesh.vertices[4 + 4 * k], -r, ringY[k], 0, 2e-3f);
    }
    // The south fan is faces 0 to 3. Face j is (pole, slice j + 1, slice j) on ring 0.
    ExpectCorners(mesh, 0, 0, 2, 1);
    ExpectCorners(mesh, 3, 0, 1, 4);  // the fan closes through j = 0
    // Band quads split into (lower j, lower j + 1, upper j) and (lower j + 1, upper j + 1, upper
    // j). For example, ring 0 vertices 1 and 2 pair with ring 1 vertices 5 and 6.
    ExpectCorners(mesh, 4, 1, 2, 5);
    ExpectCorners(mesh, 5, 2, 6, 5);
    // The north fan starts at face 36 = 4 + 32: ring 4, slice 0 is vertex 1 + 16 = 17, and the
    // pole is 21.
    ExpectCorners(mesh, 36, 17, 18, 21);
    // The pinned values are s = 0.75 per slice and t = 3/7 per ring starting at 3/7 on ring 0,
    // with the south pole at s = 0.5, t = 0.
    const TriangleFace& first = mesh.triangles[0];
    EXPECT_FLOAT_EQ(first.texCoords[0][0], 0.5f);
    EXPECT_FLOAT_EQ(first.texCoords[0][1], 0.0f);
    EXPECT_FLOAT_EQ(first.texCoords[1][0], 0.75f);
    EXPECT_FLOAT_EQ(first.texCoords[1][1], 3.0f / 7.0f);
    EXPECT_FLOAT_EQ(first.texCoords[2][0], 0.0f);
    EXPECT_FLOAT_EQ(first.texCoords[2][1], 3.0f / 7.0f);
    // The seam reaches s = 3 rather than wrapping, and the north pole has t = 1, not the ring spacing's 15/7.
    const TriangleFace& lastNorth = mesh.triangles[39];
    EXPECT_FLOAT_EQ(lastNorth.texCoords[1][0], 3.0f);
    EXPECT_FLOAT_EQ(lastNorth.texCoords[1][1], 15.0f / 7.0f);
    EXPECT_FLOAT_EQ(lastNorth.texCoords[2][0], 0.5f);
    EXPECT_FLOAT_EQ(lastNorth.texCoords[2][1], 1.0f);
    ExpectOutwardNormals<TriangleFace, 3>(mesh.triangles, 40);
    for (int v = 0; v < 22; ++v) {
        EXPECT_NEAR(mesh.vertices[v].normal.Length(), 1.0f, 1e-5f);
        EXPECT_EQ(mesh.vertices[v].g, 1.0f);
    }
}

TEST_F(GeneratorTest, TheShowsSphere) {
    Mesh mesh(1, 0, 0);
    BuildSphere(&mesh, 10.0f, 40, 10);
    // 10 extra rings give 21 rings of 40 plus two poles, which is 842 vertices. Faces are 80 fan
    // triangles plus 20 bands * 40 * 2 = 1600.
    ASSERT_EQ(mesh.vertexCount, 842);
    ASSERT_EQ(mesh.faceCount, 1680);
    // Half a turn is split into 22 steps of about 8.18 degrees. Ring 0, slice 0 sits at y = -10
    // cos and z = 10 sin of that angle.
    ExpectPosition(mesh.vertices[1], 0, -9.8982f, 1.4232f);
    // The full turn 6.2832 is a little over 2 pi: the equator sits just above 0.
    ExpectPosition(mesh.vertices[401], 0, 0.0000367f, 10, 1e-6f);
    ExpectOutwardNormals<TriangleFace, 3>(mesh.triangles, 1680);
}

TEST_F(GeneratorTest, SphereWithoutExtraRingsHasOnlyTheEquatorAndTwoFans) {
    Mesh mesh(1, 0, 0);
    BuildSphere(&mesh, 1.0f, 5, 0);
    // With no extra rings there is one ring, the equator: 5 vertices plus two poles. The 10 faces
    // are the two fans with no bands between them.
    ASSERT_EQ(mesh.vertexCount, 7);
    ASSERT_EQ(mesh.faceCount, 10);
    // Faces 0 to 4 open at the south pole (vertex 0). Faces 5 to 9 close at the north pole (vertex
    // 6).
    for (int f = 0; f < 5; ++f) EXPECT_EQ(IndexOf(mesh, mesh.triangles[f].corners[0]), 0);
    for (int f = 5; f < 10; ++f) EXPECT_EQ(IndexOf(mesh, mesh.triangles[f].corners[2]), 6);
    ExpectOutwardNormals<TriangleFace, 3>(mesh.triangles, 10);
}

TEST_F(GeneratorTest, GeneratorsWriteNothingWhereNoArrayCouldBeMade) {
    // Tens of gigabytes for each array: more than this machine gives, so both stay absent.
    Mesh sphere(1, 0, 0);
    // The failure report is captured only to keep it off the test output. Its text is not checked
    // here.
    testing::internal::CaptureStderr();
    BuildSphere(&sphere, 10.0f, 40000000, 10);
    testing::internal::GetCapturedStderr();
    // Both arrays are null and both counts are zero, so a failed build leaves the mesh empty
    // rather than half filled.
    EXPECT_EQ(sphere.vertices, nullptr);
    EXPECT_EQ(sphere.triangles, nullptr);
    EXPECT_EQ(sphere.vertexCount, 0);
    EXPECT_EQ(sphere.faceCount, 0);

    // A quad mesh has no triangle array for the sphere's faces: it is left empty rather than overrun.
    Mesh quads(2, 0, 0);
    BuildSphere(&quads, 10.0f, 4, 2);
    EXPECT_EQ(quads.triangles, nullptr);
}
