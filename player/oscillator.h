// The wave that drives vibrato and tremolo: its speed, depth, place in the cycle and wave form.
#pragma once

namespace player {

struct Oscillator {
    int speed = 0;     // the effect's own nibble; the place moves on by four times it each tick
    int depth = 0;
    int position = 0;  // 0..255, one cycle
    int wave = 0;      // 0 sine, 1 ramp, 2 and 3 square; with 4 added a new note does not restart the cycle
};

// The oscillator's offset at its place: the wave's step (up to 255) times its depth, over `divisor`. The ramp
// turns by `rampPosition`: the original tracker's tremolo ramp turns with the vibrato's position.
int OscillatorOffset(const Oscillator& oscillator, int rampPosition, int divisor);
// One tick on.
void AdvanceOscillator(Oscillator& oscillator);
// A new note starts the cycle again, unless the wave form says to keep going.
void RestartOscillator(Oscillator& oscillator);

}  // namespace player
