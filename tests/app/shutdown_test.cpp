// ShutdownShow in order: the sound closed first, then (fullscreen only) the display mode left, then the two
// meshes' arrays freed; a mesh pointer that is empty is skipped.
#include <array>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/app.h"
#include "mesh/generators.h"
#include "platform/offline/offline.h"
#include "tests/support/gl_context.h"

namespace {

// What happened during ShutdownShow, in order: the backend's events and the watched arrays as they are freed.
std::vector<std::string> Record;
std::array<std::pair<const void*, const char*>, 4> WatchedArrays{};

void NoteFreed(const void* block) {
    if (!block) return;
    for (const auto& [watched, name] : WatchedArrays)
        if (watched == block) Record.push_back(std::string(name) + " freed");
}

}  // namespace

// The arrays a mesh holds come from new[] and go back through delete[]: watching delete[] shows when.
void* operator new[](std::size_t size) {
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}
void operator delete[](void* block) noexcept {
    NoteFreed(block);
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    NoteFreed(block);
    std::free(block);
}

TEST(MeshShutdown, ClosesTheSoundThenLeavesTheDisplayModeThenReleasesTheMeshesThatExist) {
    const struct {
        const char* what;
        bool fullscreen;
        bool cube;
        std::vector<std::string> expected;
    } cases[] = {
        {"fullscreen",
         true,
         true,
         {"sound closed", "display mode changed", "cube vertices freed", "cube quads freed", "sphere vertices freed",
          "sphere triangles freed"}},
        {"windowed: the display is left alone",
         false,
         true,
         {"sound closed", "cube vertices freed", "cube quads freed", "sphere vertices freed", "sphere triangles freed"}},
        {"no cube: only the sphere",
         true,
         false,
         {"sound closed", "display mode changed", "sphere vertices freed", "sphere triangles freed"}},
    };
    TestGLContext gl(16, 16);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetShow();
        // As read at entry, before any mode change.
        DesktopWidth = offline::DesktopWidth;
        DesktopHeight = offline::DesktopHeight;
        offline::Settings settings;
        settings.eventSink = [](const char* event) { Record.push_back(event); };
        offline::Configure(settings);
        Fullscreen = c.fullscreen;
        if (c.fullscreen) SetDisplayMode(640, 480, 32, CDS_FULLSCREEN);
        CubeMesh = nullptr;
        if (c.cube) {
            CubeMesh = new Mesh(Mesh::Quads, 0, 0);
            BuildCube(CubeMesh, 10.0f);
        }
        SphereMesh = new Mesh(Mesh::Triangles, 0, 0);
        BuildSphere(SphereMesh, 10.0f, 40, 10);
        WatchedArrays = {{{CubeMesh ? CubeMesh->vertices : nullptr, "cube vertices"},
                          {CubeMesh ? CubeMesh->quads : nullptr, "cube quads"},
                          {SphereMesh->vertices, "sphere vertices"},
                          {SphereMesh->triangles, "sphere triangles"}}};
        Record.clear();

        ShutdownShow();  // the sound system was never started: closing it is harmless

        EXPECT_EQ(Record, c.expected);
        EXPECT_EQ(GetDeviceCaps(GetDC(nullptr), HORZRES), offline::DesktopWidth);
        WatchedArrays = {};
        offline::Configure({});
    }
    ResetShow();
}
