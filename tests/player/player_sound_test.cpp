// Our player sounds like libopenmpt when both read the nearest sample frame without a short volume ramp.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/player/own_render.h"
#include "tests/xm/xm_walk.h"
#include "tools/xm/xm_writer.h"

namespace {

// Both render options are off for our player, to match the plain reference render it is compared
// with.
constexpr player::RenderOptions Plain{false, false};

// The reference render goes first and ours second, both made from the same bytes.
SoundFigures Compare(const std::vector<std::uint8_t>& file) {
    return CompareSound(RenderStereoPlain(file), RenderOwn(file, Plain).stereo);
}

TEST(PlayerSound, ShowSongMatchesLibopenmpt) {
    const SoundFigures figures = Compare(ReadBytes(MUZU_SONG_PATH));
    // The bars here are a residual of at least 30 dB and a worst-window loudness gap of at most 1
    // dB.
    EXPECT_GE(figures.residualDb, 30.0);
    EXPECT_LE(figures.worstLoudnessDb, 1.0);
}

// One instrument on a looped noise sample, which shows any drift of the read position at once.
struct EffectCase {
    const char* name;
    std::vector<std::pair<int, xm::Cell>> cells;  // (row, cell)
    xm::Envelope volumeEnvelope;
    // Fadeout and the three auto-vibrato values go straight into the instrument. The cases set
    // them to zero except where they test them.
    std::uint16_t fadeout;
    std::uint8_t vibratoSweep, vibratoDepth, vibratoRate;
};

// Builds one 16-row, 2-channel pattern holding the case's cells on channel 0, played in a single
// order with a single instrument.
std::vector<std::uint8_t> EffectModule(const EffectCase& effect) {
    xm::Module module;
    module.orders = {0};
    xm::Pattern pattern = xm::MakePattern(16, 2);
    for (const auto& [row, cell] : effect.cells) pattern.At(row, 0, 2) = cell;
    module.patterns.push_back(pattern);
    xm::Instrument instrument;
    xm::Sample sample;
    sample.frames.resize(44100);
    // A fixed seed makes the noise the same on every run. Each step is a linear congruential
    // update. The upper 16 bits are cast to a signed 16-bit value and halved, which keeps each
    // frame within -16384 to 16383.
    unsigned noise = 1;
    for (auto& frame : sample.frames) {
        noise = noise * 1103515245u + 12345u;
        frame = static_cast<std::int16_t>(static_cast<std::int16_t>(noise >> 16) / 2);
    }
    // The loop covers all 44100 frames, so the sample never ends however long a case plays.
    sample.loop = xm::Loop::Forward;
    sample.loopLength = 44100;
    instrument.samples.push_back(sample);
    instrument.volumeEnvelope = effect.volumeEnvelope;
    instrument.fadeout = effect.fadeout;
    instrument.vibratoSweep = effect.vibratoSweep;
    instrument.vibratoDepth = effect.vibratoDepth;
    instrument.vibratoRate = effect.vibratoRate;
    module.instruments.push_back(instrument);
    return xm::Serialize(module);
}

TEST(PlayerSound, EffectsMatchLibopenmpt) {
    // c4 sets volume 16 in the volume column; plain leaves that column empty.
    const xm::Cell c4{xm::Note(4, 0), 1, xm::SetVolume(16), 0, 0};
    const xm::Cell plain{xm::Note(4, 0), 1, 0, 0, 0};
    // A cell holds note, instrument, volume column, effect and parameter. Most later rows carry
    // only an effect or a volume command, acting on the note begun at row 0.
    const EffectCase cases[] = {
        {"a note", {{0, c4}}, {}, 0, 0, 0, 0},
        {"volume column slide up", {{0, c4}, {1, {0, 0, 0x72, 0, 0}}, {2, {0, 0, 0x73, 0, 0}}}, {}, 0, 0, 0, 0},
        {"volume slide down", {{0, plain}, {1, {0, 0, 0, 0xA, 0x03}}, {2, {0, 0, 0, 0xA, 0}}}, {}, 0, 0, 0, 0},
        {"fine volume and set volume", {{0, plain}, {1, {0, 0, 0x84, 0, 0}}, {2, {0, 0, 0, 0xC, 0x20}}}, {}, 0, 0, 0, 0},
        {"portamento up and down", {{0, c4}, {1, {0, 0, 0, 0x1, 0x08}}, {3, {0, 0, 0, 0x2, 0x05}}}, {}, 0, 0, 0, 0},
        {"fine portamento", {{0, c4}, {1, {0, 0, 0, 0xE, 0x13}}, {2, {0, 0, 0, 0xE, 0x25}}}, {}, 0, 0, 0, 0},
        {"tone portamento", {{0, c4}, {2, {xm::Note(4, 7), 0, 0, 0x3, 0x10}}, {3, {0, 0, 0, 0x3, 0}}}, {}, 0, 0, 0, 0},
        {"decaying envelope", {{0, plain}}, {{{0, 64}, {4, 42}, {16, 14}, {34, 0}}}, 0, 0, 0, 0},
        {"sustain, key-off and fadeout", {{0, plain}, {4, {xm::KeyOffNote, 0, 0, 0, 0}}},
         {{{0, 0}, {14, 64}, {60, 54}}, 2}, 500, 0, 0, 0},
        {"looping envelope", {{0, plain}}, {{{0, 64}, {10, 20}, {20, 64}}, -1, 0, 2}, 0, 0, 0, 0},
        {"auto-vibrato with sweep", {{0, plain}}, {}, 0, 40, 4, 10},
        {"panning", {{0, plain}, {2, {0, 0, 0, 0x8, 0x30}}, {4, {0, 0, 0xC4, 0, 0}}}, {}, 0, 0, 0, 0},
        {"arpeggio", {{0, {xm::Note(4, 0), 1, 0, 0x0, 0x37}}, {1, {0, 0, 0, 0x0, 0x37}}}, {}, 0, 0, 0, 0},
        {"vibrato across rows, with a volume slide",
         {{0, {xm::Note(4, 0), 1, 0, 0x4, 0x48}}, {1, {0, 0, 0, 0x4, 0}}, {2, {0, 0, 0, 0x6, 0x02}}}, {}, 0, 0, 0, 0},
        {"note delay and cut", {{0, {xm::Note(4, 0), 1, 0, 0xE, 0xD2}}, {1, {xm::Note(4, 3), 0, 0, 0xE, 0xC3}}}, {}, 0, 0, 0, 0},
        {"sample offset", {{0, {xm::Note(4, 0), 1, 0, 0x9, 0x10}}}, {}, 0, 0, 0, 0},
    };
    for (const EffectCase& effect : cases) {
        SCOPED_TRACE(effect.name);
        // Effects are held to the residual bar only, not to the window bound.
        EXPECT_GE(Compare(EffectModule(effect)).residualDb, 30.0);
    }
}

// Two files the original tracker saved: its square-root panning and its 5 ms ramp on new notes.
TEST(PlayerSound, OriginalTrackerFilesMatchLibopenmpt) {
    const auto files = ThirdPartyModules();
    // Without the packaged modules the test is skipped rather than passed.
    if (files.empty()) GTEST_SKIP() << "no third-party modules: install Debian's heroes-sound-tracks";
    for (const std::string& path : files) {
        // rfind gives npos on a path without a slash, and npos + 1 wraps to 0, so the whole path
        // becomes the name.
        const std::string name = path.substr(path.rfind('/') + 1);
        // Only these two files are checked here; FiguresPerModule takes every module.
        if (name != "intro.xm" && name != "heroes01.xm") continue;
        SCOPED_TRACE(name);
        const SoundFigures figures = Compare(ReadBytes(path));
        EXPECT_GE(figures.residualDb, 30.0);
        EXPECT_LE(figures.worstLoudnessDb, 1.0);
    }
}

// Every module at hand, in a table: rows on libopenmpt's frames, the residual and the worst 100 ms window. Every
// row falls on libopenmpt's frame, no window is more than 1 dB apart, and each is held to the 30 dB bar.
TEST(PlayerSound, FiguresPerModule) {
    // The show song and the fast fixture are always listed; any third-party modules found follow
    // them.
    std::vector<std::string> files = {MUZU_SONG_PATH, std::string(MUZU_FIXTURE_DIR) + "/fast.xm"};
    for (const std::string& path : ThirdPartyModules()) files.push_back(path);
    std::printf("%-40s %6s %12s %16s\n", "module", "rows", "residual dB", "worst window dB");
    for (const std::string& path : files) {
        const std::string name = path.substr(path.rfind('/') + 1);
        SCOPED_TRACE(name);
        const auto file = ReadBytes(path);
        const OwnRender own = RenderOwn(file, Plain);
        // An empty string means every row began on libopenmpt's frame, up to our render's last
        // frame. Anything else describes a difference, which the EXPECT_EQ below prints.
        const std::string timing = CheckOpenmptRowStarts(file, own.rowChanges, own.endFrame);
        const SoundFigures figures = CompareSound(RenderStereoPlain(file), own.stereo);
        // The row is printed before the checks, so the table is complete even for a module that
        // fails them.
        std::printf("%-40s %6s %12.1f %16.2f\n", name.c_str(), timing.empty() ? "exact" : "apart", figures.residualDb,
                    figures.worstLoudnessDb);
        EXPECT_EQ(timing, "");
        EXPECT_LE(figures.worstLoudnessDb, 1.0);
        EXPECT_GE(figures.residualDb, 30.0);
    }
}

}  // namespace
