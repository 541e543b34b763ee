// One channel of the song: its note, effects, envelopes and the voice that plays its sample.
#pragma once

#include <cstdint>

#include "player/instrument_envelopes.h"
#include "player/oscillator.h"
#include "player/song_state.h"
#include "player/xm_module.h"

namespace player {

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

// The parameters the effects remember: each effect given 0 goes on with the last nonzero value of its own.
struct EffectMemory {
    int portaUp = 0, portaDown = 0, finePortaUp = 0, finePortaDown = 0, extraFineUp = 0, extraFineDown = 0;
    int tonePorta = 0;  // in the effect column's units: the volume column's speed counts sixteen of them
    int volumeSlide = 0, fineVolumeUp = 0, fineVolumeDown = 0, panningSlide = 0, globalVolumeSlide = 0;
    int sampleOffset = 0;
    int tremor = 0;
    int retrigVolume = 0, retrigInterval = 0;
};

// An effect's parameter 0 goes on with the value remembered from the last nonzero one.
inline void Remember(int& memory, int param) {
    if (param) memory = param;
}

struct TremorPhase {
    int ticksLeft = 0;  // in the current phase
    bool on = false;
    bool leftVolume = false;  // the heard volume is tremor's until the volume is set or slid
};

struct PatternLoop {
    int startRow = 0, count = 0;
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
    EffectMemory memory;
    Oscillator vibrato, tremolo;
    TremorPhase tremor;
    int retrigCounter = 0;
    bool glissando = false;
    int glissandoFrom = 0, glissandoPeriod = 0;  // the period glissando last rounded, and what it rounded it to
    PatternLoop patternLoop;
    InstrumentEnvelopes envelopes;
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
