// Sizes near 4 GiB in every field the loader adds to a position: each file is read alike whatever the width of
// size_t, so this program runs natively and, built with emscripten, as the page's 32-bit build under node.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "player/xm_module.h"
#include "tools/xm/xm_writer.h"

namespace {

// Writes little-endian; at + 3 must lie inside the file.
void Put32(std::vector<std::uint8_t>& file, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// One pattern of 4 rows with a note, one instrument of two 8-bit samples of 100 frames each.
constexpr std::size_t PatternAt = 336;
// With packedSamples the writer stores both samples packed. This changes the size of the sample
// data but not where the sample headers lie, since they come before it.
std::vector<std::uint8_t> SmallModule(bool packedSamples = false) {
    xm::Module module;
    module.orders = {0};
    module.patterns.push_back(xm::MakePattern(4, module.channels));
    module.patterns[0].At(0, 0, module.channels) = {xm::Note(4, 0), 1, 0, 0, 0};
    xm::Instrument instrument;
    for (int s = 0; s < 2; ++s) {
        xm::Sample sample;
        sample.sixteenBit = false;
        sample.adpcm = packedSamples;
        sample.frames.assign(100, static_cast<std::int16_t>(20 + s));
        instrument.samples.push_back(sample);
    }
    module.instruments.push_back(instrument);
    return xm::Serialize(module);
}

// Where the instrument starts: after the pattern's header and its packed cells.
std::size_t InstrumentAt(const std::vector<std::uint8_t>& file) {
    // A pattern header is 9 bytes, and its packed data's size is the 16-bit little-endian value at
    // +7. For example, 20 packed bytes put the instrument at 336 + 9 + 20 = 365.
    return PatternAt + 9 + (file[PatternAt + 7] | file[PatternAt + 8] << 8);
}
// The instrument header the writer emits is 263 bytes, so the first sample header follows at once;
// the second is 40 bytes after it.
std::size_t FirstSampleHeaderAt(const std::vector<std::uint8_t>& file) { return InstrumentAt(file) + 263; }

struct SizeCase {
    const char* name;
    std::function<std::vector<std::uint8_t>()> file;
    // The loader's verdict: the refusal's words, or a summary of what it kept.
    std::string expected;
};

// For the unchanged file this gives "patterns 4, samples 100/0 100/0": each pattern's row count,
// then each sample's length and loop start.
std::string Summary(const std::vector<std::uint8_t>& file) {
    std::string error;
    const auto module = player::LoadModule(file.data(), file.size(), &error);
    if (!module) return "refused: " + error;
    std::string summary = "patterns";
    for (const player::Pattern& pattern : module->patterns) summary += " " + std::to_string(pattern.rows);
    summary += ", samples";
    for (const player::Instrument& instrument : module->instruments)
        for (const player::Sample& sample : instrument.samples)
            summary += " " + std::to_string(sample.length) + "/" + std::to_string(sample.loopStart);
    return summary;
}

}  // namespace

// A plain main rather than gtest, reporting through its exit status, so the same program runs as
// the 32-bit build under node.
int main() {
    // Each case builds its file afresh when run. where takes the file because the instrument's
    // offset depends on the packed pattern's size.
    auto withField = [](std::size_t (*where)(const std::vector<std::uint8_t>&), std::size_t plus, std::uint32_t value,
                        bool packed = false) {
        return [=] {
            auto file = SmallModule(packed);
            Put32(file, where(file) + plus, value);
            return file;
        };
    };
    // The first sample looped forward from `start` for `length` bytes.
    auto withLoop = [](std::uint32_t start, std::uint32_t length) {
        return [=] {
            auto file = SmallModule();
            const std::size_t at = FirstSampleHeaderAt(file);
            // In a sample header, +4 is the loop start, +8 the loop length and +14 the type byte,
            // whose value 1 makes a forward loop.
            Put32(file, at + 4, start), Put32(file, at + 8, length), file[at + 14] = 1;
            return file;
        };
    };
    // 60 is where the module header's size field sits, after the fixed id, name and tracker
    // fields.
    auto moduleHeader = [](const std::vector<std::uint8_t>&) -> std::size_t { return 60; };
    auto patternHeader = [](const std::vector<std::uint8_t>&) -> std::size_t { return PatternAt; };
    // 0xFFFFFFC4 + 60 wraps to 0 in 32-bit arithmetic, so a sum that wraps must still be refused.
    // With the first sample's length at 0xFFFFFFFF, that sample takes all 200 bytes the two
    // samples had and the second gets none. A loop start past the end is kept as 100, the sample's
    // length.
    const SizeCase cases[] = {
        {"the file as written", [] { return SmallModule(); }, "patterns 4, samples 100/0 100/0"},
        {"module header size 0xFFFFFFFF", withField(moduleHeader, 0, 0xFFFFFFFF), "refused: the file ends inside the module header"},
        {"module header size 0xFFFFFFC4, whose sum with 60 is 2^32", withField(moduleHeader, 0, 0xFFFFFFC4),
         "refused: the file ends inside the module header"},
        {"module header size 0x80000000", withField(moduleHeader, 0, 0x80000000), "refused: the file ends inside the module header"},
        {"pattern header length 0xFFFFFFFF", withField(patternHeader, 0, 0xFFFFFFFF), "patterns 64, samples"},
        {"pattern header length 0xFFFFFEB0", withField(patternHeader, 0, 0xFFFFFEB0), "patterns 64, samples"},
        {"instrument header size 0xFFFFFFFF", withField(InstrumentAt, 0, 0xFFFFFFFF), "patterns 4, samples"},
        {"instrument header size 0xFFFFFC00", withField(InstrumentAt, 0, 0xFFFFFC00), "patterns 4, samples"},
        {"first sample length 0xFFFFFFFF", withField(FirstSampleHeaderAt, 0, 0xFFFFFFFF), "patterns 4, samples 200/0 0/0"},
        {"first packed sample length 0xFFFFFFFF", withField(FirstSampleHeaderAt, 0, 0xFFFFFFFF, true),
         "patterns 4, samples 232/0 0/0"},
        {"second sample length 0xFFFFFFF0", withField(FirstSampleHeaderAt, 40, 0xFFFFFFF0), "patterns 4, samples 100/0 100/0"},
        {"loop start 0xFFFFFFFF and length 2", withLoop(0xFFFFFFFF, 2), "patterns 4, samples 100/100 100/0"},
        {"loop start 50 and length 0xFFFFFFFF", withLoop(50, 0xFFFFFFFF), "patterns 4, samples 100/50 100/0"},
    };
    int failures = 0;
    // The width is printed so that the log shows which build produced it.
    std::printf("size_t has %zu bits\n", 8 * sizeof(std::size_t));
    for (const SizeCase& size : cases) {
        const std::string got = Summary(size.file());
        const bool ok = got == size.expected;
        // Every case is run and printed even after a failure, so one run shows all mismatches.
        failures += ok ? 0 : 1;
        std::printf("%-4s %-58s %s%s%s\n", ok ? "ok" : "FAIL", size.name, got.c_str(), ok ? "" : ", expected ",
                    ok ? "" : size.expected.c_str());
    }
    // Any failure makes the exit status 1.
    return failures == 0 ? 0 : 1;
}
