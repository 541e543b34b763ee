// Small modules for behaviour cases, each played by our player and by libopenmpt at plain settings and compared.
#include "tests/player/behaviour_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/player/own_render.h"

// A linear congruential step per frame gives the same frames for the same seed, so both players
// read identical data. Taking the top 16 bits as signed and halving them keeps values in
// -16384..16383, half of full scale.
xm::Sample NoiseSample(std::size_t frames, unsigned seed) {
    xm::Sample sample;
    sample.frames.resize(frames);
    for (auto& frame : sample.frames) {
        seed = seed * 1103515245u + 12345u;
        frame = static_cast<std::int16_t>(static_cast<std::int16_t>(seed >> 16) / 2);
    }
    return sample;
}

namespace {

xm::Instrument SawInstrument() {
    xm::Instrument instrument;
    xm::Sample saw;
    saw.sixteenBit = false;
    // i * 255 / 199 - 128 rises from -128 at i = 0 to 127 at i = 199, so the whole 8-bit range is
    // used.
    for (int i = 0; i < 200; ++i) saw.frames.push_back(static_cast<std::int16_t>(i * 255 / 199 - 128));
    saw.loop = xm::Loop::PingPong;
    // The ping-pong loop covers frames 50 to 199, ending at the sample's last frame.
    saw.loopStart = 50;
    saw.loopLength = 150;
    saw.relativeNote = 12;
    saw.volume = 48;
    instrument.samples.push_back(saw);
    // Points are (tick, value), and the number after them is the sustain point's index. The volume
    // holds at {9, 40} and the panning at {5, 64} until key-off.
    instrument.volumeEnvelope = {{{0, 0}, {3, 64}, {9, 40}, {20, 50}, {40, 10}}, 2};
    instrument.panningEnvelope = {{{0, 0}, {5, 64}, {8, 32}, {30, 10}}, 1};
    instrument.fadeout = 800;
    return instrument;
}

}  // namespace

// Instruments are pushed in the enum's order, so instrument n is instruments[n - 1].
xm::Module BaseModule() {
    xm::Module module;
    module.channels = Channels;
    module.orders = {0};
    module.patterns.push_back(xm::MakePattern(16, Channels));
    xm::Instrument noise;
    xm::Sample loop = NoiseSample(44100, 1);
    loop.loop = xm::Loop::Forward;
    // The loop is as long as the sample itself, so the noise sounds without end.
    loop.loopLength = 44100;
    noise.samples.push_back(loop);
    module.instruments.push_back(noise);
    module.instruments.push_back(SawInstrument());
    xm::Instrument burst;
    burst.samples.push_back(NoiseSample(3000, 7));
    module.instruments.push_back(burst);
    xm::Instrument fading = SawInstrument();
    // Same saw and volume envelope, but no panning envelope and a fadeout of 4000 instead of 800,
    // so a released note fades faster.
    fading.panningEnvelope = {};
    fading.fadeout = 4000;
    module.instruments.push_back(fading);
    return module;
}

std::vector<std::uint8_t> CaseModule(const BehaviourCase& behaviour) {
    xm::Module module = BaseModule();
    // The change edits the model before the cells are placed. The damage edits the bytes after
    // writing, for what the writer cannot produce.
    if (behaviour.change) behaviour.change(module);
    for (const Placed& placed : behaviour.cells) module.patterns[0].At(placed.row, placed.channel, Channels) = placed.cell;
    std::vector<std::uint8_t> file = xm::Serialize(module);
    if (behaviour.damage) behaviour.damage(file);
    return file;
}

xm::Cell Play(std::uint8_t note, std::uint8_t instrument, std::uint8_t effect, std::uint8_t param, std::uint8_t volume) {
    // Cell's field order is note, instrument, volume, effect, param; volume comes last here so
    // that it can default.
    return {note, instrument, volume, effect, param};
}
xm::Cell Effect(std::uint8_t effect, std::uint8_t param, std::uint8_t volume) { return {0, 0, volume, effect, param}; }

Figures Measure(const std::vector<std::uint8_t>& file) {
    // libopenmpt's row starts are checked against ours up to our end frame, and libopenmpt's plain
    // rendering is the reference for the sound.
    const OwnRender own = RenderOwn(file, Plain);
    return {CheckOpenmptRowStarts(file, own.rowChanges, own.endFrame), CompareSound(RenderStereoPlain(file), own.stereo).residualDb};
}

void ExpectCasesSoundAsInLibopenmpt(const std::vector<BehaviourCase>& cases) {
    std::printf("%-16s %-58s %-6s %s\n", "group", "case", "rows", "residual dB");
    for (const BehaviourCase& behaviour : cases) {
        SCOPED_TRACE(std::string(behaviour.group) + ": " + behaviour.name);
        const Figures figures = Measure(CaseModule(behaviour));
        std::printf("%-16s %-58s %-6s %.1f%s%s\n", behaviour.group, behaviour.name, figures.timing.empty() ? "exact" : "apart",
                    figures.residualDb, behaviour.whyApart ? "  apart: " : "", behaviour.whyApart ? behaviour.whyApart : "");
        // Cases that give a reason for being apart are printed for the record but not checked.
        if (behaviour.whyApart) continue;
        EXPECT_EQ(figures.timing, "");
        EXPECT_GE(figures.residualDb, 30.0);
    }
}
