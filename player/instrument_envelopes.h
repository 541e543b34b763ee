// What a playing instrument does by itself, tick by tick: its volume and panning envelopes, fadeout and auto-vibrato.
#pragma once

#include "player/xm_module.h"

namespace player {

struct EnvelopePlace {
    int tick = 0;
    int value = 0;  // at the last tick it moved past
};

struct AutoVibrato {
    int position = 0, amplitude = 0, sweep = 0;
    int offset = 0;  // the period's offset this tick
};

struct InstrumentEnvelopes {
    bool keyOn = false;
    int fadeout = 65536;
    EnvelopePlace volume{0, 64}, panning{0, 32};
    bool panningHeld = false;  // released while held at its sustain point: it stays there
    AutoVibrato autoVibrato;
};

// The instrument starts over with the key held (`instrument` may be null).
void RestartEnvelopes(InstrumentEnvelopes& envelopes, const Instrument* instrument);
// The key is let go.
void ReleaseKey(InstrumentEnvelopes& envelopes, const Instrument* instrument);
// Whether the panning envelope stays where it is when the instrument alone restarts it: held, or waiting at its
// sustain point.
bool PanningWaits(const InstrumentEnvelopes& envelopes, const Instrument* instrument);
// Lxx: both envelopes to `tick`, as the original tracker moves them.
void SetEnvelopePosition(InstrumentEnvelopes& envelopes, const Instrument* instrument, int tick);
// After the tick's effects: envelopes, fadeout and auto-vibrato move on by one tick.
void AdvanceEnvelopes(InstrumentEnvelopes& envelopes, const Instrument& instrument);

}  // namespace player
