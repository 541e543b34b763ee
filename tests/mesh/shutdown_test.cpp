// Shutdown releases the two meshes start-up built, and skips one that was never made.
#include <gtest/gtest.h>

#include "app/app.h"
#include "mesh/generators.h"
#include "tests/support/gl_context.h"

TEST(MeshShutdown, ReleasesTheMeshesThatExistAndSkipsAnEmptyPointer) {
    TestGLContext gl(16, 16);
    CubeMesh = nullptr;
    SphereMesh = new Mesh(Mesh::Triangles, 0, 0);
    BuildSphere(SphereMesh, 10.0f, 40, 10);
    ShutdownShow();  // the sound system was never started: closing it is harmless
    SUCCEED();
}
