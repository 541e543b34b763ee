// The effects of one channel, tick by tick, the way the original tracker applies them.
#include "player/channel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "player/pitch.h"

namespace player {
namespace {

// Half a sine cycle in the reference player's steps: twice a table that peaks at 127.
constexpr int VibratoSine[32] = {0,   24,  50,  74,  98,  120, 142, 162, 180, 196, 212, 224, 234, 244, 250, 252,
                                  254, 252, 250, 244, 234, 224, 212, 196, 180, 162, 142, 120, 98,  74,  50,  24};
constexpr int KeyOffNote = 97;
constexpr int MaxPeriod = 32000;

bool Linear(const SongState& song) { return song.module->linearPeriods; }

// The note counting the sample's relative note, 0 = C-0, as libopenmpt plays it: a semitone below C-0 plays C-0
// and notes further out are not played (-1); under a borrowed name every note is held to C-0..A#9.
int RealNote(int note, int relativeNote, const SongState& song) {
    const int realNote = note - 1 + relativeNote;
    if (song.module->borrowedTrackerName) return std::clamp(realNote, 0, 118);
    if (realNote == -1) return 0;
    return realNote < 0 || realNote > 118 ? -1 : realNote;
}

int PeriodOfNote(int realNote, int finetune, const SongState& song) {
    return NotePeriod(realNote, finetune, Linear(song), song.module->borrowedTrackerName);
}

int HighNibble(int value) { return value >> 4; }
int LowNibble(int value) { return value & 15; }

void ClampVolume(int& volume) { volume = std::clamp(volume, 0, 64); }
void ClampPeriod(int& period) { period = std::clamp(period, 1, MaxPeriod); }

// An LFO step of vibrato or tremolo: 0..255 scaled later by depth; negative in the cycle's second half.
// The ramp turns by `rampPosition`: the original tracker's tremolo ramp turns with the vibrato's position.
int Waveform(int wave, int position, int rampPosition) {
    const int index = (position >> 2) & 31;
    int value = 255;
    if ((wave & 3) == 0) value = VibratoSine[index];
    if ((wave & 3) == 1) value = (rampPosition & 128) ? 255 - index * 8 : index * 8;
    return (position & 128) ? -value : value;
}

void ResetVolumes(ChannelState& channel) {
    if (!channel.sample) return;
    channel.volume = channel.outVolume = channel.sample->volume;
    channel.panning = channel.sample->panning;
    channel.levelSet = true;
}

// The instrument starts over: envelopes, fadeout and auto-vibrato, with the key held.
void RestartInstrument(ChannelState& channel) {
    channel.keyOn = true;
    channel.fadeout = 65536;
    channel.volumeEnvelopeTick = channel.panningEnvelopeTick = 0;
    channel.panningEnvelopeHeld = false;
    channel.autoVibratoPosition = 0;
    const Instrument* instrument = channel.instrument;
    if (instrument && instrument->vibratoSweep) {
        channel.autoVibratoAmplitude = 0;
        channel.autoVibratoSweep = (instrument->vibratoDepth << 8) / instrument->vibratoSweep;
    } else {
        channel.autoVibratoAmplitude = instrument ? instrument->vibratoDepth << 8 : 0;
        channel.autoVibratoSweep = 0;
    }
    channel.tremorCounter = 0;
    channel.tremorOn = false;  // the first tick of tremor begins its on phase
}

// Whether the envelope waits at its sustain point now.
bool AtSustain(const Envelope& envelope, int tick) {
    return envelope.sustain && tick == envelope.points[envelope.sustainPoint].tick;
}

bool AtPoint(const Envelope& envelope, int tick) {
    return std::any_of(envelope.points.begin(), envelope.points.end(), [&](const EnvelopePoint& point) { return point.tick == tick; });
}

void KeyOff(ChannelState& channel) {
    // The original tracker releases a panning envelope that stands on a point (waiting at its sustain point, or
    // just restarted) past that point, where it never finds the point again: it stays at that point's value.
    if (channel.keyOn && channel.instrument && AtPoint(channel.instrument->panningEnvelope, channel.panningEnvelopeTick))
        channel.panningEnvelopeHeld = true;
    channel.keyOn = false;
    if (!channel.instrument || channel.instrument->volumeEnvelope.points.empty()) {
        channel.volume = channel.outVolume = 0;
        channel.levelSet = true;
    }
}

// The voice plays the channel's sample from `offset`; the voice it replaces fades out.
void StartVoice(ChannelState& channel, int offset) {
    if (channel.voice.active && (channel.voice.gainLeft != 0 || channel.voice.gainRight != 0)) {
        channel.fading = channel.voice;
        channel.fading.targetLeft = channel.fading.targetRight = 0;
        channel.fading.rampFrames = -1;  // the mixer sets the length of the fade
    }
    Voice& voice = channel.voice;
    voice.sample = channel.sample;
    voice.active = channel.sample && offset < channel.sample->length;
    voice.position = static_cast<std::uint64_t>(std::max(offset, 0)) << 32;
    voice.gainLeft = voice.gainRight = 0;
    voice.rampFrames = 0;
    voice.justStarted = true;
}

void TriggerNote(ChannelState& channel, int note, const Cell& cell, const SongState& song) {
    const Instrument* instrument = channel.namedInstrument;
    const int sampleIndex = instrument ? instrument->noteToSample[note - 1] : 0;
    // A note the instrument maps to a sample it lacks plays the sample the channel last played; an instrument without
    // samples stops the voice.
    const bool mapped = instrument && sampleIndex < static_cast<int>(instrument->samples.size());
    if (!instrument || instrument->samples.empty() || (!mapped && !channel.sample)) {
        channel.instrument = instrument;
        channel.sample = nullptr;
        channel.voice.active = false;
        return;
    }
    const Sample& sample = mapped ? instrument->samples[sampleIndex] : *channel.sample;
    const int realNote = RealNote(note, sample.relativeNote, song);
    if (realNote < 0) return;
    channel.instrument = instrument;
    channel.sample = &sample;
    channel.note = note;
    channel.relativeNote = sample.relativeNote;
    channel.finetune = sample.finetune;
    if (cell.effect == 0xE && HighNibble(cell.param) == 5) channel.finetune = LowNibble(cell.param) * 16 - 128;
    channel.period = channel.outPeriod = PeriodOfNote(realNote, channel.finetune, song);
    int offset = 0;
    if (cell.effect == 9) {
        if (cell.param) channel.offsetMemory = cell.param;
        offset = channel.offsetMemory * 256;
    }
    StartVoice(channel, offset);
    if (!(channel.vibratoWave & 4)) channel.vibratoPosition = 0;
    if (!(channel.tremoloWave & 4)) channel.tremoloPosition = 0;
    channel.retrigCounter = 0;
}

void SetTonePortaTarget(ChannelState& channel, int note, const SongState& song) {
    if (!channel.sample) return;
    const int realNote = RealNote(note, channel.relativeNote, song);
    if (realNote < 0) return;
    channel.targetPeriod = PeriodOfNote(realNote, channel.finetune, song);
}

bool HasTonePorta(const Cell& cell) { return cell.effect == 3 || cell.effect == 5 || HighNibble(cell.volume) == 0xF; }

void VolumeColumnFirstTick(ChannelState& channel, int value) {
    const int x = LowNibble(value);
    if (value >= 0x10 && value <= 0x50) {
        channel.volume = value - 0x10;
        channel.levelSet = true;
    }
    switch (HighNibble(value)) {
    case 0x8: channel.volume -= x; break;
    case 0x9: channel.volume += x; break;
    case 0xA: if (x) channel.vibratoSpeed = x * 4; break;
    case 0xB: if (x) channel.vibratoDepth = x; break;
    case 0xC:
        channel.panning = x * 16;
        channel.levelSet = true;
        break;
    case 0xF: if (x) channel.portaSpeed = x * 64; break;
    }
    ClampVolume(channel.volume);
}

// The instrument a cell names plays from the next note on; until then its number alone restarts the playing one.
void SelectInstrument(ChannelState& channel, int instrumentNumber, const SongState& song) {
    const Module& module = *song.module;
    if (instrumentNumber)
        channel.namedInstrument = instrumentNumber <= static_cast<int>(module.instruments.size())
                                 ? &module.instruments[instrumentNumber - 1]
                                 : nullptr;
}

// Note, instrument and volume column of the cell, on the row's first tick.
void PlayCell(ChannelState& channel, const Cell& cell, const SongState& song) {
    const int instrumentNumber = cell.instrument;
    SelectInstrument(channel, instrumentNumber, song);
    // K00 beside a note is a key-off in its place: the note never plays.
    const bool keyOffNow = cell.note == KeyOffNote || (cell.note && cell.effect == 0x14 && cell.param == 0);
    if (keyOffNow) {
        KeyOff(channel);
        if (instrumentNumber) ResetVolumes(channel);
    } else if (cell.note) {
        // Tone portamento slides, never starts a note: after a sample has ended it stays silent.
        if (HasTonePorta(cell) && channel.period > 0) {
            SetTonePortaTarget(channel, cell.note, song);
        } else {
            TriggerNote(channel, cell.note, cell, song);
        }
        if (instrumentNumber) {
            ResetVolumes(channel);
            RestartInstrument(channel);
        }
    } else if (instrumentNumber) {
        // An instrument alone restarts the envelopes, but in the original tracker a panning envelope held or waiting
        // at its sustain point stays so, at its first point's value.
        const bool panningWaits = channel.panningEnvelopeHeld || (channel.keyOn && channel.instrument &&
                                                                  AtSustain(channel.instrument->panningEnvelope, channel.panningEnvelopeTick));
        ResetVolumes(channel);
        RestartInstrument(channel);
        channel.panningEnvelopeHeld = panningWaits;
    }
    VolumeColumnFirstTick(channel, cell.volume);
}

// A delayed cell on its tick. The original tracker plays its note (the last one when it has none) as a new note
// whatever portamento the cell holds, and restarts the instrument even after a key-off: the key is held again, but a
// panning envelope the key-off left standing stays where the restart puts it.
void PlayDelayedCell(ChannelState& channel, const Cell& cell, const SongState& song) {
    SelectInstrument(channel, cell.instrument, song);
    const bool keyOff = cell.note == KeyOffNote;
    const int note = cell.note ? cell.note : channel.note;
    if (keyOff) KeyOff(channel);
    else if (note) TriggerNote(channel, note, cell, song);
    if (cell.instrument) ResetVolumes(channel);
    const bool panningHeld = channel.panningEnvelopeHeld;
    RestartInstrument(channel);
    channel.panningEnvelopeHeld = panningHeld;
    VolumeColumnFirstTick(channel, cell.volume);
}

void Vibrato(ChannelState& channel) {
    const int delta = Waveform(channel.vibratoWave, channel.vibratoPosition, channel.vibratoPosition) * channel.vibratoDepth / 32;
    channel.outPeriod = channel.period + delta;
    channel.vibratoPosition = (channel.vibratoPosition + channel.vibratoSpeed) & 255;
}

// The volume heard at the tremolo's place in its wave.
int TremoloVolume(const ChannelState& channel) {
    const int delta = Waveform(channel.tremoloWave, channel.tremoloPosition, channel.vibratoPosition) * channel.tremoloDepth / 64;
    return std::clamp(channel.volume + delta, 0, 64);
}

void Tremolo(ChannelState& channel) {
    channel.outVolume = TremoloVolume(channel);
    channel.tremoloPosition = (channel.tremoloPosition + channel.tremoloSpeed) & 255;
}

void TonePorta(ChannelState& channel, const SongState& song) {
    if (channel.targetPeriod <= 0 || channel.period <= 0) return;
    if (channel.period < channel.targetPeriod)
        channel.period = std::min(channel.period + channel.portaSpeed, channel.targetPeriod);
    else if (channel.period > channel.targetPeriod)
        channel.period = std::max(channel.period - channel.portaSpeed, channel.targetPeriod);
    channel.outPeriod = channel.period;
    if (channel.glissando) {
        channel.outPeriod = RoundToSemitone(channel.period, channel.finetune, Linear(song), song.module->borrowedTrackerName);
        channel.glissandoFrom = channel.period;
        channel.glissandoPeriod = channel.outPeriod;
    }
}

void VolumeSlide(ChannelState& channel) {
    const int memory = channel.volumeSlideMemory;
    channel.volume += HighNibble(memory) ? HighNibble(memory) : -LowNibble(memory);
    ClampVolume(channel.volume);
}

void Retrigger(ChannelState& channel) {
    StartVoice(channel, 0);
    RestartInstrument(channel);
}

void MultiRetrigger(ChannelState& channel) {
    const int interval = channel.retrigIntervalMemory;
    if (interval == 0 || ++channel.retrigCounter < interval) return;
    channel.retrigCounter = 0;
    int& volume = channel.volume;
    switch (channel.retrigVolumeMemory) {
    case 1: volume -= 1; break;
    case 2: volume -= 2; break;
    case 3: volume -= 4; break;
    case 4: volume -= 8; break;
    case 5: volume -= 16; break;
    case 6: volume = volume * 2 / 3; break;
    case 7: volume /= 2; break;
    case 9: volume += 1; break;
    case 10: volume += 2; break;
    case 11: volume += 4; break;
    case 12: volume += 8; break;
    case 13: volume += 16; break;
    case 14: volume = volume * 3 / 2; break;
    case 15: volume *= 2; break;
    }
    ClampVolume(volume);
    // A volume set in the volume column is the volume of every retrigger.
    const int column = channel.cell.volume;
    if (column >= 0x10 && column <= 0x50) volume = column - 0x10;
    StartVoice(channel, 0);
}

void Tremor(ChannelState& channel) {
    const int on = HighNibble(channel.tremorMemory) + 1, off = LowNibble(channel.tremorMemory) + 1;
    // A phase runs out before the next begins, with the lengths the parameter gives at that tick.
    if (channel.tremorCounter == 0) {
        channel.tremorOn = !channel.tremorOn;
        channel.tremorCounter = channel.tremorOn ? on : off;
    }
    --channel.tremorCounter;
    channel.outVolume = channel.tremorOn ? channel.volume : 0;
    channel.tremorLeftVolume = true;
}

void ExtendedFirstTick(ChannelState& channel, int command, int x, SongState& song) {
    switch (command) {
    case 0x1:
        if (x) channel.finePortaUpMemory = x;
        channel.period -= channel.finePortaUpMemory * 4;
        ClampPeriod(channel.period);
        break;
    case 0x2:
        if (x) channel.finePortaDownMemory = x;
        channel.period += channel.finePortaDownMemory * 4;
        ClampPeriod(channel.period);
        break;
    case 0x3: channel.glissando = x != 0; break;
    case 0x4: channel.vibratoWave = x; break;
    case 0x6:
        if (x == 0) {
            channel.loopStartRow = song.row;
            break;
        }
        channel.loopCount = channel.loopCount == 0 ? x : channel.loopCount - 1;
        if (channel.loopCount > 0) {
            song.loopPending = true;
            song.loopStartRow = channel.loopStartRow;
            song.nextPatternRow = channel.loopStartRow;
            // A position jump on the row with no break keeps its row 0, as libopenmpt plays it.
            if (song.jumpOrder < 0 || song.breakOnRow) song.breakRow = channel.loopStartRow;
        }
        break;
    case 0x7: channel.tremoloWave = x; break;
    case 0xA:
        if (x) channel.fineVolumeUpMemory = x;
        channel.volume += channel.fineVolumeUpMemory;
        ClampVolume(channel.volume);
        break;
    case 0xB:
        if (x) channel.fineVolumeDownMemory = x;
        channel.volume -= channel.fineVolumeDownMemory;
        ClampVolume(channel.volume);
        break;
    case 0xC:
        if (x == 0) channel.volume = 0, channel.levelSet = true;
        break;
    case 0x9:
        // E90 on a row without a note starts the note again at once.
        if (x == 0 && !channel.cell.note) Retrigger(channel);
        break;
    case 0xE:
        // Several on one row: the last channel's counts.
        if (!song.inPatternDelay) song.patternDelay = x;
        break;
    }
}

// Lxx. The original tracker moves the panning envelope only when the volume envelope has a sustain point, and a
// panning envelope with a sustain point, moved while the key is held, stays at the value it was moved to.
void SetEnvelopePosition(ChannelState& channel, int tick) {
    channel.volumeEnvelopeTick = tick;
    const Instrument* instrument = channel.instrument;
    if (!instrument || !instrument->volumeEnvelope.sustain) return;
    channel.panningEnvelopeTick = tick;
    if (instrument->panningEnvelope.sustain && channel.keyOn) channel.panningEnvelopeHeld = true;
}

void EffectFirstTick(ChannelState& channel, SongState& song) {
    const int effect = channel.cell.effect, param = channel.cell.param;
    const int x = HighNibble(param), y = LowNibble(param);
    switch (effect) {
    case 0x1: if (param) channel.portaUpMemory = param; break;
    case 0x2: if (param) channel.portaDownMemory = param; break;
    case 0x3:
        if (param) channel.portaSpeed = param * 4;
        // A speed in the volume column counts over the effect column's.
        if (HighNibble(channel.cell.volume) == 0xF && LowNibble(channel.cell.volume))
            channel.portaSpeed = LowNibble(channel.cell.volume) * 64;
        break;
    case 0x4:
        if (x) channel.vibratoSpeed = x * 4;
        if (y) channel.vibratoDepth = y;
        break;
    case 0x5: case 0x6: case 0xA: if (param) channel.volumeSlideMemory = param; break;
    case 0x7:
        if (x) channel.tremoloSpeed = x * 4;
        if (y) channel.tremoloDepth = y;
        break;
    case 0x8:
        channel.panning = param;
        channel.levelSet = true;
        break;
    case 0x9: if (param) channel.offsetMemory = param; break;
    case 0xB:
        song.jumpPending = true;
        song.jumpOrder = param;
        song.breakRow = 0;
        song.nextPatternRow = 0;
        break;
    case 0xC:
        channel.volume = std::min(param, 64);
        channel.levelSet = true;
        break;
    case 0xD:
        song.jumpPending = true;
        song.breakRow = x * 10 + y;
        song.breakOnRow = true;
        song.nextPatternRow = 0;
        break;
    case 0xE: ExtendedFirstTick(channel, x, y, song); break;
    case 0xF:
        // F00 would stop the song in the original tracker; players ignore it.
        if (param >= 32) song.bpm = param;
        else if (param > 0) song.speed = param;
        break;
    case 0x10: song.globalVolume = std::min(param, 64); break;
    case 0x11: if (param) channel.globalSlideMemory = param; break;
    case 0x14: if (param == 0) KeyOff(channel); break;
    case 0x15: SetEnvelopePosition(channel, param); break;
    case 0x19: if (param) channel.panSlideMemory = param; break;
    case 0x1B:
        if (x) channel.retrigVolumeMemory = x;
        if (y) channel.retrigIntervalMemory = y;
        // A note's own tick counts toward the interval, unless the volume column holds something.
        if (!channel.cell.note) MultiRetrigger(channel);
        else if (!channel.cell.volume) ++channel.retrigCounter;
        break;
    case 0x1D: if (param) channel.tremorMemory = param; break;
    case 0x21:
        if (x == 1) {
            if (y) channel.extraFineUpMemory = y;
            channel.period -= channel.extraFineUpMemory;
        } else if (x == 2) {
            if (y) channel.extraFineDownMemory = y;
            channel.period += channel.extraFineDownMemory;
        }
        if (channel.period > 0) ClampPeriod(channel.period);
        break;
    }
}

void VolumeColumnLaterTick(ChannelState& channel, const SongState& song) {
    const int value = channel.cell.volume, x = LowNibble(value);
    switch (HighNibble(value)) {
    case 0x6: channel.volume -= x; break;
    case 0x7: channel.volume += x; break;
    case 0xB: Vibrato(channel); break;
    case 0xD: channel.panning = std::max(channel.panning - x, 0); break;
    case 0xE: channel.panning = std::min(channel.panning + x, 255); break;
    case 0xF: TonePorta(channel, song); break;
    }
    ClampVolume(channel.volume);
}

void EffectLaterTick(ChannelState& channel, SongState& song) {
    const Cell& cell = channel.cell;
    const int param = cell.param, x = HighNibble(param), y = LowNibble(param);
    switch (cell.effect) {
    case 0x0:
        if (param) {
            // The original tracker counts ticks down, which starts its arpeggio on the last step. Its table of steps
            // covers 16 ticks; above that it reads the next table, whose first value is 0 and the rest are not.
            const int down = song.speed - song.tick;
            const int step = down < 16 ? down % 3 : down == 16 ? 0 : 2;
            if (step) channel.outPeriod = PeriodUp(channel.period, step == 1 ? x : y, Linear(song));
        }
        break;
    case 0x1:
        channel.period -= channel.portaUpMemory * 4;
        ClampPeriod(channel.period);
        channel.outPeriod = channel.period;
        break;
    case 0x2:
        channel.period += channel.portaDownMemory * 4;
        ClampPeriod(channel.period);
        channel.outPeriod = channel.period;
        break;
    case 0x3: TonePorta(channel, song); break;
    case 0x4: Vibrato(channel); break;
    case 0x5: TonePorta(channel, song); VolumeSlide(channel); break;
    case 0x6: Vibrato(channel); VolumeSlide(channel); break;
    case 0x7: Tremolo(channel); break;
    case 0xA: VolumeSlide(channel); break;
    case 0xE:
        if (x == 0x9 && y && song.tick % y == 0) Retrigger(channel);
        if (x == 0xC && song.tick == y) channel.volume = 0, channel.levelSet = true;
        if (x == 0xD && song.tick == y) PlayDelayedCell(channel, cell, song);
        break;
    case 0x11: {
        const int memory = channel.globalSlideMemory;
        song.globalVolume = std::clamp(song.globalVolume + (HighNibble(memory) ? HighNibble(memory) : -LowNibble(memory)), 0, 64);
        break;
    }
    case 0x14: if (song.tick == param) KeyOff(channel); break;
    case 0x19: {
        const int memory = channel.panSlideMemory;
        channel.panning = std::clamp(channel.panning + (HighNibble(memory) ? HighNibble(memory) : -LowNibble(memory)), 0, 255);
        break;
    }
    case 0x1B: MultiRetrigger(channel); break;
    case 0x1D: Tremor(channel); break;
    }
}

bool ChangesOutputVolume(int effect) { return effect == 0x7 || effect == 0x1D; }

// Whether the cell sets the volume outright. Until one does, or a level is set otherwise, the original tracker goes
// on playing the volume that tremor left; slides leave it.
bool SetsVolume(const Cell& cell) {
    const int column = HighNibble(cell.volume), extended = HighNibble(cell.param);
    const bool columnSets = column >= 0x1 && column <= 0x5;
    const bool effectSets = cell.effect == 0xC || cell.effect == 0x1B || (cell.effect == 0xE && extended == 0xC);
    return columnSets || effectSets;
}

// The heard volume after the tick's effects. Tremolo and tremor set it themselves on later ticks, and their first
// tick keeps what they last set unless the volume changes.
void SettleOutputVolume(ChannelState& channel, int volumeBefore, bool firstTick) {
    const bool volumeChanged = channel.levelSet || channel.volume != volumeBefore;
    if (ChangesOutputVolume(channel.cell.effect)) {
        if (!firstTick) return;
        // On a tremolo's first tick the volume is heard at the tremolo's place in its wave, which does not move on.
        if (channel.cell.effect == 0x7) {
            channel.outVolume = TremoloVolume(channel);
            return;
        }
        if (!volumeChanged) return;
        // A volume set during tremor's off phase is heard from its next on phase, unless a note starts.
        if (channel.cell.effect == 0x1D && channel.tremorLeftVolume && !channel.tremorOn && !channel.voice.justStarted) return;
    } else if (channel.tremorLeftVolume && !channel.levelSet && !SetsVolume(channel.cell)) {
        return;
    }
    channel.tremorLeftVolume = false;
    channel.outVolume = channel.volume;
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

void AdvanceEnvelope(const Envelope& envelope, bool keyOn, int& tick, int& value, int idle) {
    if (envelope.points.empty()) {
        value = idle;
        return;
    }
    value = EnvelopeValue(envelope, tick);
    if (keyOn && AtSustain(envelope, tick)) return;
    ++tick;
    if (envelope.loop && tick == envelope.points[envelope.loopEnd].tick) tick = envelope.points[envelope.loopStart].tick;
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

// The period heard when no effect moves it this tick: a semitone glissando reached stays until the period moves.
int HeardPeriod(const ChannelState& channel) {
    return channel.glissandoPeriod && channel.period == channel.glissandoFrom ? channel.glissandoPeriod : channel.period;
}

}  // namespace

void StartRow(ChannelState& channel, const Cell& cell, SongState& song) {
    if (song.inPatternDelay) {
        ContinueRow(channel, song);
        return;
    }
    channel.cell = cell;
    channel.outPeriod = HeardPeriod(channel);
    const int volumeBefore = channel.volume;
    const bool delayed = cell.effect == 0xE && HighNibble(cell.param) == 0xD && LowNibble(cell.param) != 0;
    if (!delayed) PlayCell(channel, cell, song);
    EffectFirstTick(channel, song);
    channel.outPeriod = HeardPeriod(channel);
    // A vibrato going on keeps its offset on the row's first tick, without moving on.
    if (cell.effect == 0x4 || cell.effect == 0x6 || HighNibble(cell.volume) == 0xB)
        channel.outPeriod += Waveform(channel.vibratoWave, channel.vibratoPosition, channel.vibratoPosition) * channel.vibratoDepth / 32;
    SettleOutputVolume(channel, volumeBefore, true);
}

void ContinueRow(ChannelState& channel, SongState& song) {
    channel.outPeriod = HeardPeriod(channel);
    const int volumeBefore = channel.volume;
    VolumeColumnLaterTick(channel, song);
    EffectLaterTick(channel, song);
    SettleOutputVolume(channel, volumeBefore, false);
}

void AdvanceInstrument(ChannelState& channel) {
    const Instrument* instrument = channel.instrument;
    if (!instrument) return;
    AdvanceEnvelope(instrument->volumeEnvelope, channel.keyOn, channel.volumeEnvelopeTick, channel.volumeEnvelopeValue, 64);
    if (channel.panningEnvelopeHeld)
        channel.panningEnvelopeValue = EnvelopeValue(instrument->panningEnvelope, channel.panningEnvelopeTick);
    else
        AdvanceEnvelope(instrument->panningEnvelope, channel.keyOn, channel.panningEnvelopeTick, channel.panningEnvelopeValue, 32);
    if (!channel.keyOn) channel.fadeout = std::max(0, channel.fadeout - instrument->fadeout * 2);
    channel.autoVibratoOffset = 0;
    if (instrument->vibratoDepth) {
        // The depth grows by whole steps while the key is held, up to the instrument's depth.
        if (channel.autoVibratoSweep > 0 && channel.keyOn) {
            channel.autoVibratoAmplitude += channel.autoVibratoSweep;
            if (channel.autoVibratoAmplitude > instrument->vibratoDepth << 8) {
                channel.autoVibratoAmplitude = instrument->vibratoDepth << 8;
                channel.autoVibratoSweep = 0;
            }
        }
        channel.autoVibratoPosition = (channel.autoVibratoPosition + instrument->vibratoRate) & 255;
        channel.autoVibratoOffset =
            AutoVibratoWave(instrument->vibratoType, channel.autoVibratoPosition) * channel.autoVibratoAmplitude / 16384;
    }
}

double FrequencyOf(const ChannelState& channel, const SongState& song) {
    if (channel.outPeriod <= 0) return 0.0;
    return PeriodFrequency(std::clamp(channel.outPeriod + channel.autoVibratoOffset, 1, MaxPeriod), Linear(song));
}

float VolumeOf(const ChannelState& channel, const SongState& song) {
    const bool enveloped = channel.instrument && !channel.instrument->volumeEnvelope.points.empty();
    const float envelope = enveloped ? channel.volumeEnvelopeValue / 64.0f : 1.0f;
    return channel.outVolume / 64.0f * envelope * (channel.fadeout / 65536.0f) * (song.globalVolume / 64.0f);
}

int PanningOf(const ChannelState& channel) {
    const int pan = channel.panning;
    if (!channel.instrument || channel.instrument->panningEnvelope.points.empty()) return pan;
    return std::clamp(pan + (channel.panningEnvelopeValue - 32) * (128 - std::abs(pan - 128)) / 32, 0, 256);
}

}  // namespace player
