// Renders ten seconds of the show's song with our player and with libopenmpt at the same settings:
// 44.1 kHz float stereo, with and without linear interpolation and volume ramps.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include <libopenmpt/libopenmpt.hpp>

#include "player/xm_player.h"

namespace {

constexpr int Rate = 44100;
constexpr std::size_t Chunk = 1024;
constexpr std::size_t Frames = 10 * Rate;

const std::vector<std::uint8_t>& Song() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::ifstream file(MUZU_SONG_PATH, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
    }();
    return bytes;
}

void Report(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * Frames));
    state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(state.iterations() * Frames) / Rate,
                                                      benchmark::Counter::kIsRate);
}

// Argument: 1 = linear interpolation and volume ramps, 0 = nearest frame, no ramps.
void BM_OwnPlayer(benchmark::State& state) {
    const bool smooth = state.range(0) != 0;
    std::vector<float> buffer(2 * Chunk);
    for (auto _ : state) {
        auto song = player::XmPlayer::Load(Song().data(), Song().size());
        song->SetOptions({smooth, smooth});
        for (std::size_t done = 0; done < Frames; done += Chunk) song->RenderFloat(Rate, buffer.data(), Chunk);
        benchmark::DoNotOptimize(buffer.data());
    }
    Report(state);
}
BENCHMARK(BM_OwnPlayer)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_Libopenmpt(benchmark::State& state) {
    const bool smooth = state.range(0) != 0;
    std::vector<float> buffer(2 * Chunk);
    for (auto _ : state) {
        std::ostringstream log;
        openmpt::module module(Song(), log);
        module.set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH, smooth ? 2 : 1);
        if (!smooth) module.set_render_param(openmpt::module::RENDER_VOLUMERAMPING_STRENGTH, 0);
        for (std::size_t done = 0; done < Frames; done += Chunk) module.read_interleaved_stereo(Rate, Chunk, buffer.data());
        benchmark::DoNotOptimize(buffer.data());
    }
    Report(state);
}
BENCHMARK(BM_Libopenmpt)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
