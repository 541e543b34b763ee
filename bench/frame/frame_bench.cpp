// One frame of each scene, as the frame tick draws it (clear, white, the show), finished with glFinish,
// at 640 by 480 on software GL, with the show's real pictures loaded from its folder. The CPU column counts
// every thread of the process, the GL rasterizer's included.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>

#include "app/app.h"
#include "music/song_clock.h"
#include "show/timeline.h"
#include "tests/support/gl_context.h"

namespace {

TestGLContext* Context() {
    static TestGLContext* context = [] {
        auto* made = new TestGLContext(640, 480);
        if (chdir(MUZU_SHOW_DIR) != 0) std::perror(MUZU_SHOW_DIR);
        // Start-up as the show runs it: the global GL state, the pictures, the meshes, the camera, the song.
        InitShow();
        return made;
    }();
    return context;
}

// Frames of one scene, 20 ms apart, at the given order; rows step on so the beat frames come and go.
void DrawSceneFrames(benchmark::State& state, int order) {
    Context();
    static DWORD ticks = 1000000;
    int row = 1;
    for (auto _ : state) {
        SongOrder = order;
        SongRow = row;
        SongPosition = SongPositionOf(order, row);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor4f(1, 1, 1, 1);
        AdvanceShowClock(ticks += 20);
        DrawScene(ChooseScene(SongPosition));
        glFinish();
        row = row % 61 + 1;
    }
}

void Intro(benchmark::State& state) { DrawSceneFrames(state, 0); }
void Title(benchmark::State& state) { DrawSceneFrames(state, 1); }
void Tunnel(benchmark::State& state) { DrawSceneFrames(state, 3); }
void TunnelWithStrobeAndJitter(benchmark::State& state) { DrawSceneFrames(state, 5); }
void Caption(benchmark::State& state) { DrawSceneFrames(state, 7); }

}  // namespace

BENCHMARK(Intro)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(Title)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(Tunnel)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(TunnelWithStrobeAndJitter)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(Caption)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

BENCHMARK_MAIN();
