// One channel of the song: its note, effects, envelopes and the voice that plays its sample.
#pragma once

#include <cstdint>

#include "player/xm_module.h"

namespace player {

// What the current row asks of the song as a whole, and the song-wide values the effects change.
struct SongState {
    const Module* module = nullptr;
    int speed = 6, bpm = 125, globalVolume = 64;
    int tick = 0;  // tick inside the row
    int row = 0;
    bool jumpPending = false;  // Bxx or Dxx
    int jumpOrder = -1;  // -1: the next order
    bool breakOnRow = false;  // Dxx
    int breakRow = 0;  // where a jump or break leads
    bool loopPending = false;  // E6x jumping back
    int loopStartRow = 0;      // ... to this row
    // Where the next order starts when this pattern comes to its end: after a pattern loop went back, the loop's
    // start, as in the original tracker, until a later jump or break.
    int nextPatternRow = 0;
    int patternDelay = 0;      // EEx, set once per row
    bool inPatternDelay = false;  // the row is being repeated: no new notes
};

struct Voice {
    const Sample* sample = nullptr;
    std::uint64_t position = 0;  // frames, 32.32 fixed point
    bool active = false;
    std::uint64_t increment = 0;  // frames per output frame, 32.32 fixed point
    float gainLeft = 0, gainRight = 0;      // gains in use
    float targetLeft = 0, targetRight = 0;  // gains the ramp is heading for
    int rampFrames = 0;                     // frames left until the targets are reached
    bool justStarted = false;               // a note began on this tick
};

struct ChannelState {
    Cell cell;
    const Instrument* instrument = nullptr;       // the instrument playing
    const Instrument* namedInstrument = nullptr;  // the one the cells last named: the next note plays it
    const Sample* sample = nullptr;
    int note = 0;  // last note played, 1..96
    int finetune = 0, relativeNote = 0;
    int volume = 0, panning = 128;
    int outVolume = 0;  // after tremolo and tremor
    int period = 0, outPeriod = 0, targetPeriod = 0;
    int portaSpeed = 0, portaUpMemory = 0, portaDownMemory = 0, finePortaUpMemory = 0, finePortaDownMemory = 0;
    int extraFineUpMemory = 0, extraFineDownMemory = 0;
    int volumeSlideMemory = 0, fineVolumeUpMemory = 0, fineVolumeDownMemory = 0, panSlideMemory = 0;
    int offsetMemory = 0;
    int vibratoSpeed = 0, vibratoDepth = 0, vibratoPosition = 0, vibratoWave = 0;
    int tremoloSpeed = 0, tremoloDepth = 0, tremoloPosition = 0, tremoloWave = 0;
    int tremorMemory = 0, tremorCounter = 0;  // ticks left in the tremor's phase
    bool tremorOn = false;
    bool tremorLeftVolume = false;  // the heard volume is tremor's until the volume is set or slid
    int retrigVolumeMemory = 0, retrigIntervalMemory = 0, retrigCounter = 0;
    bool glissando = false;
    int glissandoFrom = 0, glissandoPeriod = 0;  // the period glissando last rounded, and what it rounded it to
    int loopStartRow = 0, loopCount = 0;
    bool keyOn = false;
    int fadeout = 65536;
    int volumeEnvelopeTick = 0, panningEnvelopeTick = 0;
    int volumeEnvelopeValue = 64, panningEnvelopeValue = 32;
    bool panningEnvelopeHeld = false;  // released while held at its sustain point: it stays there
    int globalSlideMemory = 0;
    int autoVibratoPosition = 0, autoVibratoAmplitude = 0, autoVibratoSweep = 0, autoVibratoOffset = 0;
    bool levelSet = false;  // volume or panning was set outright this tick, not slid
    Voice voice;
    Voice fading;  // the voice a new note replaced, ramping out
};

// The row's first tick: the cell's note, instrument, volume column and effects.
void StartRow(ChannelState& channel, const Cell& cell, SongState& song);
// Every later tick of the row.
void ContinueRow(ChannelState& channel, SongState& song);
// After the tick's effects: envelopes, fadeout and auto-vibrato move on by one tick.
void AdvanceInstrument(ChannelState& channel);

// What the voice plays during this tick.
double FrequencyOf(const ChannelState& channel, const SongState& song);
float VolumeOf(const ChannelState& channel, const SongState& song);  // 0..1
int PanningOf(const ChannelState& channel);                        // 0..256

}  // namespace player
