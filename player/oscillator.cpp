// The wave forms of vibrato and tremolo in the reference player's steps.
#include "player/oscillator.h"

namespace player {
namespace {

// Half a sine cycle in the reference player's steps: twice a table that peaks at 127.
constexpr int HalfSine[32] = {0,   24,  50,  74,  98,  120, 142, 162, 180, 196, 212, 224, 234, 244, 250, 252,
                              254, 252, 250, 244, 234, 224, 212, 196, 180, 162, 142, 120, 98,  74,  50,  24};
constexpr int KeepCycle = 4;

// The wave's step, 0..255, negative in the cycle's second half.
int WaveStep(int wave, int position, int rampPosition) {
    const int index = (position >> 2) & 31;
    int value = 255;
    if ((wave & 3) == 0) value = HalfSine[index];
    if ((wave & 3) == 1) value = (rampPosition & 128) ? 255 - index * 8 : index * 8;
    return (position & 128) ? -value : value;
}

}  // namespace

int OscillatorOffset(const Oscillator& oscillator, int rampPosition, int divisor) {
    return WaveStep(oscillator.wave, oscillator.position, rampPosition) * oscillator.depth / divisor;
}

void AdvanceOscillator(Oscillator& oscillator) {
    oscillator.position = (oscillator.position + oscillator.speed * 4) & 255;
}

void RestartOscillator(Oscillator& oscillator) {
    if (!(oscillator.wave & KeepCycle)) oscillator.position = 0;
}

}  // namespace player
