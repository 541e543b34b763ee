// Envelopes between their points, sustain and loop, the fadeout after a key-off and the auto-vibrato's sweep.
#include "player/instrument_envelopes.h"

#include <algorithm>
#include <cmath>

namespace player {
namespace {

// Whether the envelope waits at its sustain point now.
bool AtSustain(const Envelope& envelope, int tick) {
    return envelope.sustain && tick == envelope.points[envelope.sustainPoint].tick;
}

bool AtPoint(const Envelope& envelope, int tick) {
    return std::any_of(envelope.points.begin(), envelope.points.end(), [&](const EnvelopePoint& point) { return point.tick == tick; });
}

// The envelope's value at `tick`, between its points.
int EnvelopeValue(const Envelope& envelope, int tick) {
    const auto& points = envelope.points;
    if (tick <= points.front().tick) return points.front().value;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (tick < points[i].tick) {
            const EnvelopePoint& a = points[i - 1];
            const EnvelopePoint& b = points[i];
            return a.value + (b.value - a.value) * (tick - a.tick) / (b.tick - a.tick);
        }
    }
    return points.back().value;
}

void AdvanceEnvelope(const Envelope& envelope, bool keyOn, EnvelopePlace& place, int idle) {
    if (envelope.points.empty()) {
        place.value = idle;
        return;
    }
    place.value = EnvelopeValue(envelope, place.tick);
    if (keyOn && AtSustain(envelope, place.tick)) return;
    ++place.tick;
    if (envelope.loop && place.tick == envelope.points[envelope.loopEnd].tick)
        place.tick = envelope.points[envelope.loopStart].tick;
}

// The auto-vibrato's wave, -64..64; its first half lowers the period, raising the pitch.
int AutoVibratoWave(int type, int position) {
    switch (type) {
    case 1: return position > 127 ? 64 : -64;
    case 2: return (((position >> 1) + 64) & 127) - 64;
    case 3: return (((-(position >> 1)) + 64) & 127) - 64;
    default: return -static_cast<int>(std::lround(64.0 * std::sin(position * (2.0 * M_PI / 256.0))));
    }
}

void AdvanceAutoVibrato(AutoVibrato& vibrato, bool keyOn, const Instrument& instrument) {
    vibrato.offset = 0;
    if (!instrument.vibratoDepth) return;
    // The depth grows by whole steps while the key is held, up to the instrument's depth.
    if (vibrato.sweep > 0 && keyOn) {
        vibrato.amplitude += vibrato.sweep;
        if (vibrato.amplitude > instrument.vibratoDepth << 8) {
            vibrato.amplitude = instrument.vibratoDepth << 8;
            vibrato.sweep = 0;
        }
    }
    vibrato.position = (vibrato.position + instrument.vibratoRate) & 255;
    vibrato.offset = AutoVibratoWave(instrument.vibratoType, vibrato.position) * vibrato.amplitude / 16384;
}

}  // namespace

void RestartEnvelopes(InstrumentEnvelopes& envelopes, const Instrument* instrument) {
    envelopes.keyOn = true;
    envelopes.fadeout = 65536;
    envelopes.volume.tick = envelopes.panning.tick = 0;
    envelopes.panningHeld = false;
    AutoVibrato& vibrato = envelopes.autoVibrato;
    vibrato.position = 0;
    if (instrument && instrument->vibratoSweep) {
        vibrato.amplitude = 0;
        vibrato.sweep = (instrument->vibratoDepth << 8) / instrument->vibratoSweep;
    } else {
        vibrato.amplitude = instrument ? instrument->vibratoDepth << 8 : 0;
        vibrato.sweep = 0;
    }
}

void ReleaseKey(InstrumentEnvelopes& envelopes, const Instrument* instrument) {
    // The original tracker releases a panning envelope that stands on a point (waiting at its sustain point, or
    // just restarted) past that point, where it never finds the point again: it stays at that point's value.
    if (envelopes.keyOn && instrument && AtPoint(instrument->panningEnvelope, envelopes.panning.tick))
        envelopes.panningHeld = true;
    envelopes.keyOn = false;
}

bool PanningWaits(const InstrumentEnvelopes& envelopes, const Instrument* instrument) {
    return envelopes.panningHeld ||
           (envelopes.keyOn && instrument && AtSustain(instrument->panningEnvelope, envelopes.panning.tick));
}

// The original tracker moves the panning envelope only when the volume envelope has a sustain point, and a
// panning envelope with a sustain point, moved while the key is held, stays at the value it was moved to.
void SetEnvelopePosition(InstrumentEnvelopes& envelopes, const Instrument* instrument, int tick) {
    envelopes.volume.tick = tick;
    if (!instrument || !instrument->volumeEnvelope.sustain) return;
    envelopes.panning.tick = tick;
    if (instrument->panningEnvelope.sustain && envelopes.keyOn) envelopes.panningHeld = true;
}

void AdvanceEnvelopes(InstrumentEnvelopes& envelopes, const Instrument& instrument) {
    AdvanceEnvelope(instrument.volumeEnvelope, envelopes.keyOn, envelopes.volume, 64);
    if (envelopes.panningHeld)
        envelopes.panning.value = EnvelopeValue(instrument.panningEnvelope, envelopes.panning.tick);
    else
        AdvanceEnvelope(instrument.panningEnvelope, envelopes.keyOn, envelopes.panning, 32);
    if (!envelopes.keyOn) envelopes.fadeout = std::max(0, envelopes.fadeout - instrument.fadeout * 2);
    AdvanceAutoVibrato(envelopes.autoVibrato, envelopes.keyOn, instrument);
}

}  // namespace player
