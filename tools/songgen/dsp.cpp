// Sound synthesis primitives for songgen, exact to the bit on any IEEE double arithmetic.
#include "tools/songgen/dsp.h"

#include <cmath>

namespace dsp {

// Folding into [-0.25, 0.25] turns keeps the series argument within pi/2 in size, where fifteen
// orders are enough.
double Sine(double turns) {
    // Reduce to [-0.5, 0.5) turns, fold into [-0.25, 0.25], then a Taylor series to x^15 (error below 1e-9).
    double t = turns - std::floor(turns + 0.5);
    // Uses sin(0.5 - t) = sin(t) in turns, so t = 0.3 becomes 0.2 with the same value.
    if (t > 0.25) t = 0.5 - t;
    if (t < -0.25) t = -0.5 - t;
    const double x = t * 6.283185307179586;
    const double x2 = x * x;
    double term = x, sum = x;
    for (int n = 1; n <= 7; ++n) {
        // Each term is the previous times -x^2 / ((2n)(2n+1)), giving x^3/3!, x^5/5! and so on up
        // to x^15/15! at n = 7.
        term = -term * x2 / ((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

double Saturate(double x) {
    if (x > 3) return 1;
    if (x < -3) return -1;
    // The rational form reaches exactly 1 at x = 3 (3 * 36 / 108), so the clamps above join it
    // without a step.
    return x * (27 + x * x) / (27 + 9 * x * x);
}

double Noise::Next() {
    state = state * 1664525u + 1013904223u;
    // The top 24 bits of the state over 2^23 lie in [0, 2), and the shift by 1 gives [-1, 1).
    return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
}

// a1 is 2r cos(2 pi f / Rate), the cosine taken as Sine a quarter turn ahead.
Resonator::Resonator(double frequency, double radius)
    : a1(2 * radius * Sine(frequency / Rate + 0.25)), a2(-radius * radius) {}

double Resonator::Filter(double x) {
    const double y = x + a1 * y1 + a2 * y2;
    y2 = y1;
    y1 = y;
    return y;
}

// For 0.04 s this is 1 - 1/1764, and 1764 frames of it multiply to about 1/e.
double DecayFactor(double seconds) { return 1.0 - 1.0 / (seconds * Rate); }

std::vector<double> Additive(int length, int cycles, int maxHarmonic, const std::function<double(int)>& amplitude) {
    std::vector<double> out(length, 0.0);
    for (int k = 1; k <= maxHarmonic; ++k) {
        const double weight = amplitude(k);
        if (weight == 0) continue;
        // step * i % length keeps each phase an exact integer fraction of the loop, so it cannot
        // drift. The 64-bit product avoids overflow, as in 32 * 129 * 32767.
        const std::int64_t step = static_cast<std::int64_t>(k) * cycles;
        for (int i = 0; i < length; ++i)
            out[i] += weight * Sine(static_cast<double>(step * i % length) / length);
    }
    return out;
}

std::vector<std::int16_t> ToPcm16(const std::vector<double>& signal, double peak) {
    double largest = 0;
    for (double v : signal) largest = std::fmax(largest, std::fabs(v));
    // A silent signal gets scale 0 and comes out as all zeros instead of dividing by zero.
    const double scale = largest > 0 ? peak * 32767 / largest : 0;
    std::vector<std::int16_t> pcm;
    pcm.reserve(signal.size());
    for (double v : signal) pcm.push_back(static_cast<std::int16_t>(std::lround(v * scale)));
    return pcm;
}

}  // namespace dsp
