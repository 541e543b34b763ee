// Our player starts every row on the same output frame as libopenmpt, over whole songs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

#include "tests/player/own_render.h"
#include "tests/xm/xm_walk.h"
#include "tools/xm/xm_writer.h"

namespace {

constexpr player::RenderOptions Plain{false, false};

// Renders the song with our player and checks libopenmpt's row starts against ours, up to the
// frame where our render stops.
void ExpectSameRowStarts(const std::vector<std::uint8_t>& file) {
    const OwnRender own = RenderOwn(file, Plain);
    // With no row changes the check below would have nothing to compare, so an empty list fails
    // here instead.
    ASSERT_FALSE(own.rowChanges.empty());
    EXPECT_EQ(CheckOpenmptRowStarts(file, own.rowChanges, own.endFrame), "");
}

TEST(PlayerTiming, ShowSongRowsFallOnLibopenmptsFrames) { ExpectSameRowStarts(ReadBytes(MUZU_SONG_PATH)); }

TEST(PlayerTiming, ShowSongReachesOrder7Row62WhereLibopenmptDoes) {
    const auto file = ReadBytes(MUZU_SONG_PATH);
    const OwnRender own = RenderOwn(file, Plain);
    // Returns the frame where order 7 row 62 begins, or -1 when the list never reaches it.
    auto at = [](const std::vector<RowStart>& starts) {
        const auto found = std::find_if(starts.begin(), starts.end(), [](const RowStart& s) { return s.order == 7 && s.row == 62; });
        return found == starts.end() ? -1L : found->frame;
    };
    // 5292 frames to a row at 125 BPM, speed 6: chunks of 441 divide it.
    EXPECT_EQ(at(own.rowChanges), at(RenderRowStarts(file, 441)));
    // 2698920 is exactly 510 rows of 5292 frames. Pinning it here means a row missing on both
    // sides, -1 against -1, cannot pass.
    EXPECT_EQ(at(own.rowChanges), 2698920L);  // 61.20 s
}

TEST(PlayerTiming, FixtureModulesRowsFallOnLibopenmptsFrames) {
    // Each fixture is checked on its own, with its name in the trace.
    for (const char* name : {"fast.xm", "song_end.xm"}) {
        SCOPED_TRACE(name);
        ExpectSameRowStarts(ReadBytes(std::string(MUZU_FIXTURE_DIR) + "/" + name));
    }
}

TEST(PlayerTiming, ThirdPartyModulesRowsFallOnLibopenmptsFrames) {
    const auto files = ThirdPartyModules();
    if (files.empty()) GTEST_SKIP() << "no third-party modules: install Debian's heroes-sound-tracks";
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        ExpectSameRowStarts(ReadBytes(path));
    }
}

// A two-channel module of 32-row patterns where the test writes the timeline effects.
struct FlowCase {
    const char* name;
    std::vector<std::uint8_t> orders;
    // How many patterns to make: each is 32 rows, except pattern 2, when there is one, which gets
    // 48.
    int patterns;
    // The order index the song goes back to after its end.
    int restart;
    // (pattern, row, channel, effect, parameter)
    std::vector<std::array<int, 5>> effects;
};

// Each pattern gets one note at row 0 on channel 0, and each listed effect then lands in its cell.
// patterns.at throws when an effect names a pattern that was not made.
xm::Module FlowModule(const FlowCase& flow) {
    xm::Module module;
    module.orders = flow.orders;
    module.restart = flow.restart;
    for (int p = 0; p < flow.patterns; ++p) {
        // Pattern 2 has 48 rows, so a break into it can reach rows that a 32-row pattern lacks.
        xm::Pattern pattern = xm::MakePattern(p == 2 ? 48 : 32, 2);
        pattern.At(0, 0, 2) = {xm::Note(4, 0), 1, 0, 0, 0};
        module.patterns.push_back(pattern);
    }
    for (const auto& [pattern, row, channel, effect, param] : flow.effects) {
        // Only the effect and parameter are set, so a cell's note stays. When two effects name one
        // cell, the later one is kept.
        xm::Cell& cell = module.patterns.at(pattern).At(row, channel, 2);
        cell.effect = static_cast<std::uint8_t>(effect);
        cell.param = static_cast<std::uint8_t>(param);
    }
    xm::Instrument instrument;
    xm::Sample sample;
    // A looped 64-frame sample keeps the note sounding; only the row timing is under test.
    sample.frames.assign(64, 1000);
    sample.loop = xm::Loop::Forward;
    sample.loopLength = 64;
    instrument.samples.push_back(sample);
    module.instruments.push_back(instrument);
    return module;
}

TEST(PlayerTiming, JumpsBreaksLoopsAndDelaysMatchLibopenmpt) {
    // Each effect is (pattern, row, channel, effect, parameter). 0xD breaks to the next order at
    // the given row, 0xB jumps to an order, 0xE6x sets or runs a pattern loop, 0xEEx delays the
    // pattern, and 0xF sets speed or tempo.
    const FlowCase cases[] = {
        {"break to a decimal row", {0, 1, 2}, 3, 0, {{0, 10, 0, 0xD, 0x12}}},
        {"break past the next pattern's end", {0, 1}, 2, 0, {{0, 5, 0, 0xD, 0x40}}},
        {"break to a row above 63 of a long pattern", {0, 2}, 3, 0, {{0, 3, 1, 0xD, 0x45}}},
        {"jump forward", {0, 1, 2}, 3, 0, {{0, 8, 0, 0xB, 2}}},
        {"jump back ends the song", {0, 1, 2}, 3, 0, {{2, 20, 1, 0xB, 1}}},
        {"jump and break on one row", {0, 1, 2}, 3, 0, {{0, 4, 0, 0xB, 2}, {0, 4, 1, 0xD, 0x07}}},
        {"break then jump on one row", {0, 1, 2}, 3, 0, {{0, 4, 0, 0xD, 0x07}, {0, 4, 1, 0xB, 2}}},
        {"jump past the song's end", {0, 1}, 2, 0, {{0, 6, 0, 0xB, 9}}},
        {"pattern loop", {0, 1}, 2, 0, {{0, 4, 0, 0xE, 0x60}, {0, 9, 0, 0xE, 0x63}}},
        {"pattern loop leaves its start for the next pattern", {0, 1}, 2, 0, {{0, 20, 0, 0xE, 0x60}, {0, 24, 0, 0xE, 0x62}}},
        {"pattern loops on two channels", {0, 1}, 2, 0,
         {{0, 2, 0, 0xE, 0x60}, {0, 6, 0, 0xE, 0x62}, {0, 4, 1, 0xE, 0x60}, {0, 8, 1, 0xE, 0x61}}},
        {"pattern delay", {0, 1}, 2, 0, {{0, 3, 0, 0xE, 0xE3}, {1, 7, 1, 0xE, 0xE1}}},
        {"pattern delay on a break row", {0, 1}, 2, 0, {{0, 3, 0, 0xE, 0xE2}, {0, 3, 1, 0xD, 0x10}}},
        {"speed and tempo changes", {0, 1}, 2, 0, {{0, 0, 0, 0xF, 3}, {0, 5, 1, 0xF, 0x97}, {1, 2, 0, 0xF, 0x1F}, {1, 9, 0, 0xF, 0x21}}},
        {"speed zero is ignored", {0, 1}, 2, 0, {{0, 2, 0, 0xF, 0}}},
        {"restart position after the end", {0, 1, 0}, 2, 1, {}},
    };
    for (const FlowCase& flow : cases) {
        SCOPED_TRACE(flow.name);
        // Each case is serialized and held to libopenmpt's row starts.
        ExpectSameRowStarts(xm::Serialize(FlowModule(flow)));
    }
}

// Songs made of nothing but breaks, jumps, loops, delays and speed changes on short patterns, drawn from a fixed
// seed: their interplay, and where the song ends, as libopenmpt plays them.
TEST(PlayerTiming, GeneratedRowFlowMatchesLibopenmpt) {
    constexpr int Channels = 4;
    // 300 fixed seeds, so every run builds the same songs and a failing seed can be rebuilt from
    // its trace.
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937 random(seed);
        // random() % limit draws a value from 0 to limit - 1.
        auto below = [&](int limit) { return static_cast<int>(random() % static_cast<unsigned>(limit)); };
        // FlowModule with an empty case gives just the instrument. The song is built from there
        // with four channels.
        xm::Module module = FlowModule({"", {}, 0, 0, {}});
        module.channels = Channels;
        module.speed = 1 + below(4);
        module.patterns.clear();
        // One to three patterns of 4 to 7 rows, so a break to rows 0 to 5 can name a row the next
        // pattern lacks.
        for (int p = 1 + below(3); p > 0; --p) module.patterns.push_back(xm::MakePattern(4 + below(4), Channels));
        const int patterns = static_cast<int>(module.patterns.size());
        // One to five orders, each naming a pattern that exists, and a restart order among them.
        for (int o = 1 + below(5); o > 0; --o) module.orders.push_back(static_cast<std::uint8_t>(below(patterns)));
        const int orders = static_cast<int>(module.orders.size());
        module.restart = below(orders);
        module.patterns[0].At(0, 0, Channels) = {xm::Note(4, 0), 1, 0, 0, 0};
        // One to fourteen effects go in random cells. A later effect replaces an earlier one in
        // the same cell, and one can land on the note's cell and replace the note too.
        for (int e = 1 + below(14); e > 0; --e) {
            xm::Pattern& pattern = module.patterns[below(patterns)];
            const int row = below(pattern.rows), channel = below(Channels);
            // All six candidates draw their values before one is picked, and a braced list is
            // evaluated left to right. So for a given seed the draws are the same whichever
            // candidate is chosen. The candidates are loop start, loop count 1 to 3, a break to
            // row 0 to 5, a jump to an existing order, a delay of 1 or 2, and speed 1 to 4.
            const std::array<xm::Cell, 6> effects = {{{0, 0, 0, 0xE, 0x60},
                                                      {0, 0, 0, 0xE, static_cast<std::uint8_t>(0x61 + below(3))},
                                                      {0, 0, 0, 0xD, static_cast<std::uint8_t>(below(6))},
                                                      {0, 0, 0, 0xB, static_cast<std::uint8_t>(below(orders))},
                                                      {0, 0, 0, 0xE, static_cast<std::uint8_t>(0xE1 + below(2))},
                                                      {0, 0, 0, 0xF, static_cast<std::uint8_t>(1 + below(4))}}};
            pattern.At(row, channel, Channels) = effects[below(6)];
        }
        SCOPED_TRACE("seed " + std::to_string(seed));
        ExpectSameRowStarts(xm::Serialize(module));
    }
}

// Orders naming patterns the file does not hold are passed over, as libopenmpt passes over them; a pattern the
// file ends before it holds is held empty, with 64 rows.
TEST(PlayerTiming, OrdersNamingPatternsNotHeldArePassedOverAsLibopenmptDoes) {
    struct Damage {
        const char* name;
        FlowCase flow;
        std::vector<std::uint8_t> orders;  // written over the flow's own
        // When set, the file is cut just after the first pattern's data.
        bool cutAfterFirstPattern = false;
    };
    // Orders 5 and 9 name patterns beyond the two the file holds.
    const Damage damages[] = {
        {"in the middle", {"", {0, 1, 0}, 2, 0, {}}, {0, 5, 1}},
        {"first, the restart position after it", {"", {0, 1, 0}, 2, 1, {}}, {5, 0, 1}},
        {"last, and the markers 254 and 255", {"", {0, 1, 0, 1}, 2, 0, {}}, {0, 1, 254, 255}},
        {"the target of a jump", {"", {0, 1, 0}, 2, 0, {{0, 8, 0, 0xB, 1}}}, {0, 9, 1}},
        {"the file ends before the second pattern", {"", {0, 1, 0}, 2, 0, {}}, {0, 1, 0}, true},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // SerializeWithOrders writes the given orders in place of the module's own.
        std::vector<std::uint8_t> file = xm::SerializeWithOrders(FlowModule(damage.flow), damage.orders);
        // The first pattern's header begins at 336; its packed size is its last two bytes.
        if (damage.cutAfterFirstPattern) file.resize(336 + 9 + (file[343] | file[344] << 8));
        ExpectSameRowStarts(file);
    }
}

}  // namespace
