// Deterministic sound synthesis for songgen: only IEEE basic arithmetic, so every build makes the same samples.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace dsp {

constexpr int Rate = 44100;  // rate of the one-shot drum samples

// sin(2 pi turns) from a polynomial, free of the C library's rounding choices.
double Sine(double turns);

// Soft saturation with the shape of tanh, from a rational approximation.
double Saturate(double x);

// A fixed-seed linear congruential noise source giving values in [-1, 1).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state(seed) {}
    double Next();

private:
    std::uint32_t state;
};

// One-pole filters; cutoff given as the fraction of the signal kept per step (0..1).
class OnePole {
public:
    explicit OnePole(double coefficient) : a(coefficient) {}
    double LowPass(double x) { return y += a * (x - y); }
    double HighPass(double x) { return x - LowPass(x); }

private:
    double a;
    double y = 0;
};

// Two-pole resonator at Rate: rings at `frequency` Hz with a band about (1 - radius) * Rate / pi Hz wide.
class Resonator {
public:
    Resonator(double frequency, double radius);
    double Filter(double x);

private:
    double a1, a2;
    double y1 = 0, y2 = 0;
};

// Per-frame factor of an exponential decay that falls to 1/e after `seconds` at Rate.
double DecayFactor(double seconds);

// One loop of `length` frames holding `cycles` whole periods of a tone built from harmonics 1..maxHarmonic,
// harmonic k weighted by amplitude(k). Loops seamlessly because every partial has a whole number of periods.
std::vector<double> Additive(int length, int cycles, int maxHarmonic, const std::function<double(int)>& amplitude);

// Scales to a peak of `peak` of full scale and rounds to 16-bit PCM.
std::vector<std::int16_t> ToPcm16(const std::vector<double>& signal, double peak = 0.98);

}  // namespace dsp
