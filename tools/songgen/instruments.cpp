// Synthesizes the song's drums and tones: one-shot drums at 44.1 kHz, looped tones of whole periods.
#include "tools/songgen/instruments.h"

#include <string>

#include "tools/songgen/dsp.h"

namespace {

using dsp::Noise;
using dsp::OnePole;

int Frames(double seconds) { return static_cast<int>(seconds * dsp::Rate); }

// The last few milliseconds fade to zero so a one-shot never ends on a click.
void FadeTail(std::vector<double>& s) {
    const int fade = std::min<int>(Frames(0.005), static_cast<int>(s.size()));
    for (int i = 0; i < fade; ++i) s[s.size() - 1 - i] *= static_cast<double>(i) / fade;
}

// A sample recorded at 44.1 kHz that sounds at that rate on C-4, played through to its end or looped whole.
xm::Instrument AtDrumRate(const std::string& name, const std::vector<double>& signal, xm::Loop loop) {
    xm::Sample s;
    s.name = name;
    s.frames = dsp::ToPcm16(signal);
    s.relativeNote = 29;  // with finetune -28, C-4 reads 44100 frames per second
    s.finetune = -28;
    s.loop = loop;
    s.loopLength = loop == xm::Loop::None ? 0 : static_cast<std::uint32_t>(s.frames.size());
    xm::Instrument in;
    in.name = name;
    in.samples.push_back(s);
    return in;
}

xm::Instrument OneShot(const std::string& name, std::vector<double> signal) {
    FadeTail(signal);
    return AtDrumRate(name, signal, xm::Loop::None);
}

// A loop with 256 frames per period of its fundamental sounds at concert pitch (C-4 = 261.6 Hz).
xm::Instrument Tone(const std::string& name, const std::vector<double>& loop, xm::Envelope volume, int fadeout) {
    xm::Sample s;
    s.name = name;
    s.frames = dsp::ToPcm16(loop);
    s.loop = xm::Loop::Forward;
    s.loopStart = 0;
    s.loopLength = static_cast<std::uint32_t>(loop.size());
    s.relativeNote = 36;
    s.finetune = 2;
    xm::Instrument in;
    in.name = name;
    in.samples.push_back(s);
    in.volumeEnvelope = std::move(volume);
    in.fadeout = static_cast<std::uint16_t>(fadeout);
    return in;
}

// Six detuned square waves: the metallic ring of hats and cymbals.
double Metal(double t, double scale) {
    static const double Frequencies[] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    double sum = 0;
    for (double f : Frequencies) sum += dsp::Sine(f * scale * t) >= 0 ? 1.0 : -1.0;
    return sum / 6;
}

std::vector<double> Kick() {
    std::vector<double> s(Frames(0.45));
    Noise noise(7);
    double phase = 0, sweep = 1, chirp = 1, amp = 1, click = 1;
    const double sweepDecay = dsp::DecayFactor(0.04), chirpDecay = dsp::DecayFactor(0.005);
    const double ampDecay = dsp::DecayFactor(0.22), clickDecay = dsp::DecayFactor(0.0015);
    for (std::size_t i = 0; i < s.size(); ++i) {
        phase += (47 + 95 * sweep + 260 * chirp) / dsp::Rate;
        const double attack = i < 40 ? i / 40.0 : 1.0;
        s[i] = dsp::Saturate(2.6 * (attack * amp * dsp::Sine(phase) + 0.25 * click * noise.Next()));
        sweep *= sweepDecay, chirp *= chirpDecay, amp *= ampDecay, click *= clickDecay;
    }
    return s;
}

std::vector<double> Snare() {
    std::vector<double> s(Frames(0.32));
    Noise noise(11);
    OnePole high(0.25), low(0.55);
    double tone = 1, hiss = 1, phase1 = 0, phase2 = 0;
    const double toneDecay = dsp::DecayFactor(0.045), hissDecay = dsp::DecayFactor(0.085);
    for (std::size_t i = 0; i < s.size(); ++i) {
        phase1 += (175 + 40 * tone) / dsp::Rate;
        phase2 += (330 + 60 * tone) / dsp::Rate;
        const double body = tone * (0.7 * dsp::Sine(phase1) + 0.35 * dsp::Sine(phase2));
        const double snap = hiss * low.LowPass(high.HighPass(noise.Next()));
        s[i] = dsp::Saturate(1.4 * (body + 1.3 * snap));
        tone *= toneDecay, hiss *= hissDecay;
    }
    return s;
}

std::vector<double> Hat(double seconds, double decay, std::uint32_t seed) {
    std::vector<double> s(Frames(seconds));
    Noise noise(seed);
    OnePole high1(0.6), high2(0.6);
    double amp = 1;
    const double ampDecay = dsp::DecayFactor(decay);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / dsp::Rate;
        const double source = 0.6 * noise.Next() + 0.4 * Metal(t, 8.0);
        s[i] = amp * high2.HighPass(high1.HighPass(source));
        amp *= ampDecay;
    }
    return s;
}

std::vector<double> Crash() {
    std::vector<double> s(Frames(2.0));
    Noise noise(23);
    OnePole high(0.45), low(0.8);
    double amp = 1, burst = 1;
    const double ampDecay = dsp::DecayFactor(0.6), burstDecay = dsp::DecayFactor(0.03);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / dsp::Rate;
        const double source = 0.65 * noise.Next() + 0.35 * Metal(t, 5.3);
        s[i] = (amp + 0.6 * burst) * low.LowPass(high.HighPass(source));
        amp *= ampDecay, burst *= burstDecay;
    }
    return s;
}

// Filtered noise with a resonance at 900 Hz, which a pitch slide turns into a rising whistle.
std::vector<double> Riser() {
    std::vector<double> s(Frames(0.5));
    Noise noise(31);
    OnePole high(0.3), low(0.5);
    dsp::Resonator ring(900, 0.995);
    for (double& v : s) {
        const double source = noise.Next();
        v = low.LowPass(high.HighPass(source)) + 0.02 * ring.Filter(source);
    }
    return s;
}

// A sawtooth darkened by a gentle low-pass of the harmonics above `corner`.
std::function<double(int)> SoftSaw(double corner) {
    return [corner](int k) { return 1.0 / k / (1.0 + (k / corner) * (k / corner)); };
}

// Three sawtooth voices 13.5 cents apart in one seamless loop of 128 periods.
std::vector<double> Ensemble(double corner, int maxHarmonic, double sideLevel) {
    std::vector<double> sum = dsp::Additive(32768, 128, maxHarmonic, SoftSaw(corner));
    for (int cycles : {127, 129}) {
        const std::vector<double> side = dsp::Additive(32768, cycles, maxHarmonic, SoftSaw(corner));
        for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += sideLevel * side[i];
    }
    return sum;
}

std::vector<double> Bass() {
    std::vector<double> loop = dsp::Additive(256, 1, 48, SoftSaw(7));
    const std::vector<double> sub = dsp::Additive(256, 1, 1, [](int) { return 0.6; });
    for (std::size_t i = 0; i < loop.size(); ++i) loop[i] = dsp::Saturate(1.5 * (loop[i] + sub[i]));
    return loop;
}

std::vector<double> LeadLoop() {
    // Square-leaning: odd harmonics strong, even ones softer, two voices slightly apart for width.
    auto shape = [](int k) { return (k % 2 ? 1.0 : 0.4) / k / (1.0 + (k / 9.0) * (k / 9.0)); };
    std::vector<double> sum = dsp::Additive(32768, 128, 14, shape);
    const std::vector<double> side = dsp::Additive(32768, 129, 14, shape);
    for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += 0.45 * side[i];
    return sum;
}

std::vector<double> BellLoop() {
    return dsp::Additive(256, 1, 4, [](int k) {
        static const double Weights[] = {1.0, 0.35, 0.12, 0.18};
        return Weights[k - 1];
    });
}

std::vector<double> PowerChord() {
    // Root, fifth and octave in just intonation: 2, 3 and 4 periods in 512 frames.
    std::vector<double> sum = dsp::Additive(512, 2, 24, SoftSaw(10));
    const std::vector<double> fifth = dsp::Additive(512, 3, 16, SoftSaw(10));
    const std::vector<double> octave = dsp::Additive(512, 4, 12, SoftSaw(10));
    for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += 0.7 * fifth[i] + 0.5 * octave[i];
    return sum;
}

xm::Envelope Env(std::vector<xm::EnvelopePoint> points, int sustain = -1) {
    xm::Envelope e;
    e.points = std::move(points);
    e.sustain = sustain;
    return e;
}

}  // namespace

std::vector<xm::Instrument> SongInstruments() {
    std::vector<xm::Instrument> all = {
        OneShot("kick", Kick()),
        OneShot("snare", Snare()),
        OneShot("closed hat", Hat(0.09, 0.02, 13)),
        OneShot("open hat", Hat(0.45, 0.13, 17)),
        OneShot("crash", Crash()),
        Tone("bass", Bass(), Env({{0, 64}, {6, 50}, {40, 38}}, 2), 2400),
        Tone("pad", Ensemble(6, 20, 0.8), Env({{0, 0}, {14, 64}, {60, 54}}, 2), 500),
        Tone("lead", LeadLoop(), Env({{0, 64}, {8, 54}, {80, 46}}, 2), 1400),
        Tone("bell", BellLoop(), Env({{0, 64}, {3, 40}, {20, 12}, {60, 0}}), 0),
        Tone("stab", PowerChord(), Env({{0, 64}, {4, 42}, {16, 14}, {34, 0}}), 0),
        AtDrumRate("riser", Riser(), xm::Loop::Forward),  // noise: any stretch of it loops seamlessly
        Tone("saw", Ensemble(14, 32, 0.7), Env({{0, 64}, {4, 56}, {40, 48}}, 2), 1600),
    };
    xm::Instrument& lead = all[LeadInstrument - 1];
    lead.vibratoSweep = 40;  // vibrato grows in on held notes
    lead.vibratoDepth = 4;
    lead.vibratoRate = 10;
    return all;
}
