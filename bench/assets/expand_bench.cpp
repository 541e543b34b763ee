// Expansion throughput on the show's packed files beside ncompress's uncompress (also LZW) on the same
// pictures, and the time to load all ten files (read, expand, decode, treat, upload on OSMesa).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/asset_set.h"
#include "assets/lzw.h"
#include "assets/packed_read.h"
#include "tests/support/gl_context.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path ShowDir = MUZU_SHOW_DIR;
const fs::path PicturesDir = MUZU_PICTURES_DIR;
const char* const Names[] = {"bigfont", "tunnel", "muzu1_frame1", "muzu1_frame2", "muzu2_frame1",
                             "muzu2_frame2", "kolvo", "logo", "zpk", "a"};

fs::path PackedPath(const std::string& name) {
    return name == "bigfont" ? ShowDir / "bigfont.lzw" : ShowDir / "pics" / (name + ".zpk");
}

std::vector<unsigned char> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Expanding one packed file held in memory, as the loader does after reading it.
void BM_ExpandLZW(benchmark::State& state, std::string name) {
    const auto packed = ReadAll(PackedPath(name));
    const auto size = static_cast<std::int64_t>(fs::file_size(PicturesDir / (name + ".tga")));
    InitLZWTables();
    for (auto _ : state) {
        PackedLoad load = ExpandPackedBytes(packed.data(), packed.size(), static_cast<std::int32_t>(size));
        if (load.fault != PackedLoaded) state.SkipWithError("the packed file does not expand");
        benchmark::DoNotOptimize(load.unpacked->data);
        ReleaseDataBuffer(load.unpacked);
    }
    FreeLZWTables();
    state.SetBytesProcessed(state.iterations() * size);
}

double Seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

// The processor time (user and system) that finished child processes have used so far.
double ChildrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

// Runs a program with its output going to /dev/null; returns the processor seconds it used (-1 on failure).
// Processor time, like the other benchmarks' rates, keeps the comparison fair on a busy machine.
double RunQuietly(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const double before = ChildrenCpuSeconds();
    pid_t child = 0;
    int status = -1;
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) waitpid(child, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    return status == 0 ? ChildrenCpuSeconds() - before : -1.0;
}

// ncompress's uncompress on all ten unpacked pictures, compressed by its compress, in one process; timed by
// the processor time it used.
void BM_UncompressAllTen(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / ("muzu_bench_" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::vector<std::string> command = {"uncompress", "-c"};
    std::int64_t size = 0;
    for (const char* name : Names) {
        const fs::path copy = folder / (std::string(name) + ".tga");
        fs::copy_file(PicturesDir / (std::string(name) + ".tga"), copy, fs::copy_options::overwrite_existing);
        size += static_cast<std::int64_t>(fs::file_size(copy));
        if (RunQuietly({"compress", "-f", copy.string()}) < 0) {
            state.SkipWithError("ncompress's compress is not available");
            break;
        }
        command.push_back(copy.string() + ".Z");
    }
    for (auto _ : state) {
        const double seconds = RunQuietly(command);
        if (seconds < 0) {
            state.SkipWithError("uncompress failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
    fs::remove_all(folder);
    state.SetBytesProcessed(state.iterations() * size);
}

// The show's expansion of all ten files, for the same comparison.
void BM_ExpandAllTen(benchmark::State& state) {
    std::vector<std::vector<unsigned char>> packed;
    std::vector<std::int32_t> sizes;
    std::int64_t size = 0;
    for (const char* name : Names) {
        packed.push_back(ReadAll(PackedPath(name)));
        sizes.push_back(static_cast<std::int32_t>(fs::file_size(PicturesDir / (std::string(name) + ".tga"))));
        size += sizes.back();
    }
    InitLZWTables();
    for (auto _ : state)
        for (std::size_t i = 0; i < packed.size(); ++i) {
            PackedLoad load = ExpandPackedBytes(packed[i].data(), packed[i].size(), sizes[i]);
            benchmark::DoNotOptimize(load.unpacked->data);
            ReleaseDataBuffer(load.unpacked);
        }
    FreeLZWTables();
    state.SetBytesProcessed(state.iterations() * size);
}

// Start-up's whole asset work: every file read, expanded, decoded, treated and uploaded.
void BM_LoadAllTenIntoTextures(benchmark::State& state) {
    TestGLContext context(16, 16);
    const fs::path previous = fs::current_path();
    fs::current_path(ShowDir);
    for (auto _ : state) {
        InitLZWTables();
        LoadFont();
        LoadPictures();
        FreeLZWTables();
        glFinish();
        state.PauseTiming();
        glDeleteTextures(1, &FontTexture);
        glDeleteTextures(1, &TunnelTexture);
        glDeleteTextures(10, SceneTextures);
        state.ResumeTiming();
    }
    fs::current_path(previous);
}

}  // namespace

BENCHMARK_CAPTURE(BM_ExpandLZW, font, std::string("bigfont"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExpandLZW, dancer, std::string("muzu2_frame1"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExpandLZW, centre, std::string("zpk"))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandAllTen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UncompressAllTen)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAllTenIntoTextures)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
