// Renders ten seconds of the show's song with our player and with libopenmpt at the same settings:
// 44.1 kHz float stereo, with and without linear interpolation and volume ramps; and the memory each player
// keeps for a large module of long looped samples.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include <libopenmpt/libopenmpt.hpp>

#include "player/xm_player.h"
#include "tools/xm/xm_writer.h"

namespace {

// Frames per second for both players; Report also divides by it to turn rendered frames into
// seconds of song.
constexpr int Rate = 44100;
// Frames per render call; each buffer holds 2 * Chunk floats for the interleaved left and right
// channels.
constexpr std::size_t Chunk = 1024;
// Ten seconds, 441000 frames; the loops below render in whole chunks, so 431 calls of 1024 frames
// write 441344 frames, while Report counts 441000.
constexpr std::size_t Frames = 10 * Rate;

// The song's bytes are read from disk only on the first call and then shared by every benchmark.
const std::vector<std::uint8_t>& Song() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::ifstream file(MUZU_SONG_PATH, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
    }();
    return bytes;
}

// With kIsRate the counter is divided by the measured time, so 30 s of song rendered in 0.6 s
// shows as 50, a multiple of real time.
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
        // Loading inside the timed loop puts the load in each figure and starts every ten seconds
        // from the song's beginning.
        auto song = player::XmPlayer::Load(Song().data(), Song().size(), Rate);
        song->SetOptions({smooth, smooth});
        for (std::size_t done = 0; done < Frames; done += Chunk) song->RenderFloat(buffer.data(), Chunk);
        // Keeps the rendered samples observable so the rendering cannot be optimised away.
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
        // Messages go to a string stream and stay off the console.
        openmpt::module module(Song(), log);
        // Filter length 2 is linear interpolation and 1 is nearest frame, matching the flags given
        // to our player.
        module.set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH, smooth ? 2 : 1);
        // With smooth, libopenmpt keeps its default ramping; strength 0 turns ramps off.
        if (!smooth) module.set_render_param(openmpt::module::RENDER_VOLUMERAMPING_STRENGTH, 0);
        for (std::size_t done = 0; done < Frames; done += Chunk) module.read_interleaved_stereo(Rate, Chunk, buffer.data());
        benchmark::DoNotOptimize(buffer.data());
    }
    Report(state);
}
BENCHMARK(BM_Libopenmpt)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// 96 MiB of sample data in eight instruments, 8- and 16-bit, forward and ping-pong loops, all playing at once.
std::vector<std::uint8_t> LargeModule() {
    constexpr int Instruments = 8;
    // 12 MiB per instrument, 12582912 bytes, times eight instruments gives 96 MiB.
    constexpr std::size_t SampleBytes = 12u << 20;
    xm::Module module;
    module.channels = Instruments;
    module.orders = {0};
    xm::Pattern pattern = xm::MakePattern(64, Instruments);
    for (int i = 0; i < Instruments; ++i) {
        xm::Instrument instrument;
        xm::Sample sample;
        sample.sixteenBit = i % 2 == 0;
        // The same byte size for both depths: 6291456 frames at 16 bits, 12582912 at 8 bits.
        sample.frames.resize(SampleBytes / (sample.sixteenBit ? 2 : 1));
        // A linear congruential generator seeded by the instrument's index gives each sample
        // different but repeatable noise.
        std::uint32_t noise = 1u + i;
        for (auto& frame : sample.frames) {
            noise = noise * 1664525u + 1013904223u;
            frame = static_cast<std::int16_t>(sample.sixteenBit ? static_cast<std::int16_t>(noise >> 16) : static_cast<std::int8_t>(noise >> 24));
        }
        // Instruments 0, 1, 4, 5 loop forward and 2, 3, 6, 7 ping-pong, so each loop kind has both
        // bit depths.
        sample.loop = i % 4 < 2 ? xm::Loop::Forward : xm::Loop::PingPong;
        // The loop covers the second half of the sample.
        sample.loopStart = static_cast<std::uint32_t>(sample.frames.size() / 2);
        sample.loopLength = static_cast<std::uint32_t>(sample.frames.size() / 2);
        instrument.samples.push_back(std::move(sample));
        module.instruments.push_back(std::move(instrument));
        // Row 0 of every channel starts its own instrument, numbered from 1, so all eight sound at
        // once.
        pattern.At(0, i, Instruments) = {xm::Note(4 + i % 3, 0), static_cast<std::uint8_t>(i + 1), 0, 0, 0};
    }
    module.patterns.push_back(pattern);
    return xm::Serialize(module);
}

// The second field of /proc/self/statm is resident pages; 25600 pages of 4096 bytes give 100 MiB.
double ResidentMiB() {
    long pages = 0, resident = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Resident memory a loaded module adds once the file's bytes are freed, and the speed of rendering it.
template <typename Player, typename Make>
void MeasureLargeModule(benchmark::State& state, Make make) {
    double moduleMiB = 0, playerMiB = 0;
    std::vector<float> buffer(2 * Chunk);
    for (auto _ : state) {
        state.PauseTiming();
        const double before = ResidentMiB();
        std::unique_ptr<Player> song;
        {
            const std::vector<std::uint8_t> file = LargeModule();
            moduleMiB = static_cast<double>(file.size()) / (1 << 20);
            song = make(file);
        }
        playerMiB = ResidentMiB() - before;
        state.ResumeTiming();
        for (std::size_t done = 0; done < Frames; done += Chunk) song->Render(buffer.data());
        benchmark::DoNotOptimize(buffer.data());
    }
    // Counters keep the values of the last iteration.
    state.counters["module_MiB"] = moduleMiB;
    state.counters["resident_MiB"] = playerMiB;
    Report(state);
}

struct OwnLarge {
    std::unique_ptr<player::XmPlayer> song;
    void Render(float* out) { song->RenderFloat(out, Chunk); }
};

// The log is declared before the module, so the module, which was handed the log, is destroyed
// first.
struct OpenmptLarge {
    std::ostringstream log;
    std::unique_ptr<openmpt::module> module;
    void Render(float* out) { module->read_interleaved_stereo(Rate, Chunk, out); }
};

void BM_OwnPlayerLargeModule(benchmark::State& state) {
    MeasureLargeModule<OwnLarge>(state, [](const std::vector<std::uint8_t>& file) {
        return std::make_unique<OwnLarge>(OwnLarge{player::XmPlayer::Load(file.data(), file.size(), Rate)});
    });
}
// One iteration: a single load of the 96 MiB module is enough for the memory figure.
BENCHMARK(BM_OwnPlayerLargeModule)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LibopenmptLargeModule(benchmark::State& state) {
    MeasureLargeModule<OpenmptLarge>(state, [](const std::vector<std::uint8_t>& file) {
        auto large = std::make_unique<OpenmptLarge>();
        large->module = std::make_unique<openmpt::module>(file, large->log);
        return large;
    });
}
BENCHMARK(BM_LibopenmptLargeModule)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
