// One frame of each scene, as the frame tick draws it (clear, white, the show), finished with glFinish,
// at 640 by 480, 1440 by 1080 and 1920 by 1440 on software GL, with the show's real pictures loaded from its
// folder; a table of the sizes side by side follows. The CPU column counts every thread of the process, the
// GL rasterizer's included.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/app.h"
#include "show/frame_input.h"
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

// Frames of one scene, 20 ms apart, at the given order, at the height of the benchmark's argument and 4:3;
// rows step on so the beat frames come and go.
void DrawSceneFrames(benchmark::State& state, int order) {
    const int height = static_cast<int>(state.range(0));
    const int width = height * 4 / 3;
    if (Context()->Height() != height) {
        // The size reaches the show as a window's WM_SIZE does.
        Context()->Resize(width, height);
        WindowWidth = width;
        WindowHeight = height;
        ResizeView();
    }
    static DWORD ticks = 1000000;
    int row = 1;
    for (auto _ : state) {
        DrawFrameContent(FrameInput{ticks += 20, order, row, false});
        glFinish();
        row = row % 61 + 1;
    }
}

void Intro(benchmark::State& state) { DrawSceneFrames(state, 0); }
void Title(benchmark::State& state) { DrawSceneFrames(state, 1); }
void Tunnel(benchmark::State& state) { DrawSceneFrames(state, 3); }
void TunnelWithStrobeAndJitter(benchmark::State& state) { DrawSceneFrames(state, 5); }
void Caption(benchmark::State& state) { DrawSceneFrames(state, 7); }

const int Heights[] = {480, 1080, 1440};

// Google Benchmark's own lines, then per scene the CPU time and the frames per second at each size.
class SideBySideReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            Cell& cell = cells[run.run_name.function_name][std::stoi(run.run_name.args)];
            cell.cpuMs = run.GetAdjustedCPUTime();
            cell.wallMs = run.GetAdjustedRealTime();
            if (std::find(scenes.begin(), scenes.end(), run.run_name.function_name) == scenes.end())
                scenes.push_back(run.run_name.function_name);
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nCPU ms per frame (frames per second)\n%-28s", "scene");
        for (const int height : Heights) std::printf("%22s", (std::to_string(height * 4 / 3) + "x" + std::to_string(height)).c_str());
        std::printf("\n");
        for (const std::string& scene : scenes) {
            std::printf("%-28s", scene.c_str());
            for (const int height : Heights) {
                const Cell& cell = cells[scene][height];
                std::printf("%13.2f (%5.1f)", cell.cpuMs, cell.wallMs > 0 ? 1000.0 / cell.wallMs : 0.0);
            }
            std::printf("\n");
        }
    }

private:
    struct Cell {
        double cpuMs = 0;
        double wallMs = 0;
    };
    std::map<std::string, std::map<int, Cell>> cells;
    std::vector<std::string> scenes;
};

void SceneBenchmark(const char* name, void (*scene)(benchmark::State&)) {
    auto* registered = benchmark::RegisterBenchmark(name, scene)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
    for (const int height : Heights) registered->Arg(height);
}

}  // namespace

int main(int argc, char** argv) {
    SceneBenchmark("Intro", Intro);
    SceneBenchmark("Title", Title);
    SceneBenchmark("Tunnel", Tunnel);
    SceneBenchmark("TunnelWithStrobeAndJitter", TunnelWithStrobeAndJitter);
    SceneBenchmark("Caption", Caption);
    benchmark::Initialize(&argc, argv);
    SideBySideReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
