// The effects of one channel, tick by tick, the way the original tracker applies them.
#include "player/channel.h"

#include <algorithm>
#include <cstdlib>

#include "player/pitch.h"

namespace player {
namespace {

constexpr int KeyOffNote = 97;
constexpr int MaxPeriod = 32000;

// How a multi-retrigger's volume code (0..15) changes the volume: times `multiply`, over `divide`, plus `add`.
struct RetrigVolumeRule {
    int multiply, divide, add;
};
constexpr RetrigVolumeRule RetrigVolumeRules[16] = {
    {1, 1, 0}, {1, 1, -1}, {1, 1, -2}, {1, 1, -4}, {1, 1, -8}, {1, 1, -16}, {2, 3, 0}, {1, 2, 0},
    {1, 1, 0}, {1, 1, 1},  {1, 1, 2},  {1, 1, 4},  {1, 1, 8},  {1, 1, 16},  {3, 2, 0}, {2, 1, 0},
};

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

// An effect's parameter 0 goes on with the value remembered from the last nonzero one.
void Remember(int& memory, int param) {
    if (param) memory = param;
}

// A slide's step from its parameter: up by the high nibble, or else down by the low one.
int SlideStep(int param) { return HighNibble(param) ? HighNibble(param) : -LowNibble(param); }

void ClampVolume(int& volume) { volume = std::clamp(volume, 0, 64); }
void ClampPeriod(int& period) { period = std::clamp(period, 1, MaxPeriod); }
void SlidePeriod(ChannelState& channel, int by) {
    channel.period += by;
    ClampPeriod(channel.period);
}

void SetVolume(ChannelState& channel, int volume) {
    channel.volume = volume;
    channel.levelSet = true;
}

void ResetVolumes(ChannelState& channel) {
    if (!channel.sample) return;
    channel.volume = channel.outVolume = channel.sample->volume;
    channel.panning = channel.sample->panning;
    channel.levelSet = true;
}

// The instrument starts over: envelopes, fadeout and auto-vibrato, with the key held.
void RestartInstrument(ChannelState& channel) {
    RestartEnvelopes(channel.envelopes, channel.instrument);
    channel.tremor.ticksLeft = 0;
    channel.tremor.on = false;  // the first tick of tremor begins its on phase
}

void KeyOff(ChannelState& channel) {
    ReleaseKey(channel.envelopes, channel.instrument);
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
    if (cell.effect == Effect::Extended && cell.Extended() == ExtendedEffect::SetFinetune)
        channel.finetune = LowNibble(cell.param) * 16 - 128;
    channel.period = channel.outPeriod = PeriodOfNote(realNote, channel.finetune, song);
    int offset = 0;
    if (cell.effect == Effect::SampleOffset) {
        Remember(channel.memory.sampleOffset, cell.param);
        offset = channel.memory.sampleOffset * 256;
    }
    StartVoice(channel, offset);
    RestartOscillator(channel.vibrato);
    RestartOscillator(channel.tremolo);
    channel.retrigCounter = 0;
}

void SetTonePortaTarget(ChannelState& channel, int note, const SongState& song) {
    if (!channel.sample) return;
    const int realNote = RealNote(note, channel.relativeNote, song);
    if (realNote < 0) return;
    channel.targetPeriod = PeriodOfNote(realNote, channel.finetune, song);
}

bool HasTonePorta(const Cell& cell) {
    return cell.effect == Effect::TonePorta || cell.effect == Effect::TonePortaVolumeSlide ||
           cell.VolumeColumn() == VolumeCommand::TonePorta;
}

void VolumeColumnFirstTick(ChannelState& channel, const Cell& cell) {
    const int x = LowNibble(cell.volume);
    if (cell.ColumnSetsVolume()) SetVolume(channel, cell.volume - 0x10);
    switch (cell.VolumeColumn()) {
    case VolumeCommand::FineSlideDown: channel.volume -= x; break;
    case VolumeCommand::FineSlideUp: channel.volume += x; break;
    case VolumeCommand::VibratoSpeed: Remember(channel.vibrato.speed, x); break;
    case VolumeCommand::VibratoDepth: Remember(channel.vibrato.depth, x); break;
    case VolumeCommand::SetPanning:
        channel.panning = x * 16;
        channel.levelSet = true;
        break;
    case VolumeCommand::TonePorta: Remember(channel.memory.tonePorta, x * 16); break;
    default: break;
    }
    ClampVolume(channel.volume);
}

// The instrument a cell names plays from the next note on; a number past the module's instruments names none.
void SelectInstrument(ChannelState& channel, int instrumentNumber, const SongState& song) {
    const Module& module = *song.module;
    if (instrumentNumber)
        channel.namedInstrument = instrumentNumber <= static_cast<int>(module.instruments.size())
                                 ? &module.instruments[instrumentNumber - 1]
                                 : nullptr;
}

// Note, instrument and volume column of the cell, on the row's first tick. An instrument's number without a note
// restarts the instrument playing, not the one it names.
void PlayCell(ChannelState& channel, const Cell& cell, const SongState& song) {
    const int instrumentNumber = cell.instrument;
    SelectInstrument(channel, instrumentNumber, song);
    // K00 beside a note is a key-off in its place: the note never plays.
    const bool keyOffNow = cell.note == KeyOffNote || (cell.note && cell.effect == Effect::KeyOff && cell.param == 0);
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
        const bool panningWaits = PanningWaits(channel.envelopes, channel.instrument);
        ResetVolumes(channel);
        RestartInstrument(channel);
        channel.envelopes.panningHeld = panningWaits;
    }
    VolumeColumnFirstTick(channel, cell);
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
    const bool panningHeld = channel.envelopes.panningHeld;
    RestartInstrument(channel);
    channel.envelopes.panningHeld = panningHeld;
    VolumeColumnFirstTick(channel, cell);
}

int VibratoOffset(const ChannelState& channel) {
    return OscillatorOffset(channel.vibrato, channel.vibrato.position, 32);
}

void Vibrato(ChannelState& channel) {
    channel.outPeriod = channel.period + VibratoOffset(channel);
    AdvanceOscillator(channel.vibrato);
}

// The volume heard at the tremolo's place in its wave.
int TremoloVolume(const ChannelState& channel) {
    return std::clamp(channel.volume + OscillatorOffset(channel.tremolo, channel.vibrato.position, 64), 0, 64);
}

void Tremolo(ChannelState& channel) {
    channel.outVolume = TremoloVolume(channel);
    AdvanceOscillator(channel.tremolo);
}

void TonePorta(ChannelState& channel, const SongState& song) {
    if (channel.targetPeriod <= 0 || channel.period <= 0) return;
    const int speed = channel.memory.tonePorta * 4;
    if (channel.period < channel.targetPeriod)
        channel.period = std::min(channel.period + speed, channel.targetPeriod);
    else if (channel.period > channel.targetPeriod)
        channel.period = std::max(channel.period - speed, channel.targetPeriod);
    channel.outPeriod = channel.period;
    if (channel.glissando) {
        channel.outPeriod = RoundToSemitone(channel.period, channel.finetune, Linear(song), song.module->borrowedTrackerName);
        channel.glissandoFrom = channel.period;
        channel.glissandoPeriod = channel.outPeriod;
    }
}

void VolumeSlide(ChannelState& channel) {
    channel.volume += SlideStep(channel.memory.volumeSlide);
    ClampVolume(channel.volume);
}

void Retrigger(ChannelState& channel) {
    StartVoice(channel, 0);
    RestartInstrument(channel);
}

void MultiRetrigger(ChannelState& channel) {
    const int interval = channel.memory.retrigInterval;
    if (interval == 0 || ++channel.retrigCounter < interval) return;
    channel.retrigCounter = 0;
    const RetrigVolumeRule& rule = RetrigVolumeRules[channel.memory.retrigVolume];
    channel.volume = channel.volume * rule.multiply / rule.divide + rule.add;
    ClampVolume(channel.volume);
    // A volume set in the volume column is the volume of every retrigger.
    if (channel.cell.ColumnSetsVolume()) channel.volume = channel.cell.volume - 0x10;
    StartVoice(channel, 0);
}

void Tremor(ChannelState& channel) {
    TremorPhase& tremor = channel.tremor;
    const int on = HighNibble(channel.memory.tremor) + 1, off = LowNibble(channel.memory.tremor) + 1;
    // A phase runs out before the next begins, with the lengths the parameter gives at that tick.
    if (tremor.ticksLeft == 0) {
        tremor.on = !tremor.on;
        tremor.ticksLeft = tremor.on ? on : off;
    }
    --tremor.ticksLeft;
    channel.outVolume = tremor.on ? channel.volume : 0;
    tremor.leftVolume = true;
}

// E6x: E60 marks the loop's start, E6x goes back to it x times.
void PatternLoopFirstTick(ChannelState& channel, int x, SongState& song) {
    PatternLoop& loop = channel.patternLoop;
    if (x == 0) {
        loop.startRow = song.course.row;
        return;
    }
    loop.count = loop.count == 0 ? x : loop.count - 1;
    if (loop.count == 0) return;
    RowRequests& requests = song.requests;
    requests.loopBack = true;
    requests.loopRow = loop.startRow;
    song.nextPatternRow = loop.startRow;
    // A position jump on the row with no break keeps its row 0, as libopenmpt plays it.
    if (requests.jumpOrder < 0 || requests.breakOnRow) requests.breakRow = loop.startRow;
}

void ExtendedFirstTick(ChannelState& channel, ExtendedEffect command, int x, SongState& song) {
    EffectMemory& memory = channel.memory;
    switch (command) {
    case ExtendedEffect::FinePortaUp:
        Remember(memory.finePortaUp, x);
        SlidePeriod(channel, -memory.finePortaUp * 4);
        break;
    case ExtendedEffect::FinePortaDown:
        Remember(memory.finePortaDown, x);
        SlidePeriod(channel, memory.finePortaDown * 4);
        break;
    case ExtendedEffect::Glissando: channel.glissando = x != 0; break;
    case ExtendedEffect::VibratoWave: channel.vibrato.wave = x; break;
    case ExtendedEffect::PatternLoop: PatternLoopFirstTick(channel, x, song); break;
    case ExtendedEffect::TremoloWave: channel.tremolo.wave = x; break;
    case ExtendedEffect::FineVolumeUp:
        Remember(memory.fineVolumeUp, x);
        channel.volume += memory.fineVolumeUp;
        ClampVolume(channel.volume);
        break;
    case ExtendedEffect::FineVolumeDown:
        Remember(memory.fineVolumeDown, x);
        channel.volume -= memory.fineVolumeDown;
        ClampVolume(channel.volume);
        break;
    case ExtendedEffect::NoteCut:
        if (x == 0) SetVolume(channel, 0);
        break;
    case ExtendedEffect::Retrigger:
        // E90 on a row without a note starts the note again at once.
        if (x == 0 && !channel.cell.note) Retrigger(channel);
        break;
    case ExtendedEffect::PatternDelay:
        // Several on one row: the last channel's counts.
        if (!song.requests.inPatternDelay) song.requests.patternDelay = x;
        break;
    default: break;  // the finetune is set with the note, a delayed note on its tick
    }
}

void EffectFirstTick(ChannelState& channel, SongState& song) {
    const Cell& cell = channel.cell;
    const int param = cell.param, x = HighNibble(param), y = LowNibble(param);
    EffectMemory& memory = channel.memory;
    RowRequests& requests = song.requests;
    switch (cell.effect) {
    case Effect::PortaUp: Remember(memory.portaUp, param); break;
    case Effect::PortaDown: Remember(memory.portaDown, param); break;
    case Effect::TonePorta:
        Remember(memory.tonePorta, param);
        // A speed in the volume column counts over the effect column's.
        if (cell.VolumeColumn() == VolumeCommand::TonePorta) Remember(memory.tonePorta, LowNibble(cell.volume) * 16);
        break;
    case Effect::Vibrato:
        Remember(channel.vibrato.speed, x);
        Remember(channel.vibrato.depth, y);
        break;
    case Effect::TonePortaVolumeSlide:
    case Effect::VibratoVolumeSlide:
    case Effect::VolumeSlide: Remember(memory.volumeSlide, param); break;
    case Effect::Tremolo:
        Remember(channel.tremolo.speed, x);
        Remember(channel.tremolo.depth, y);
        break;
    case Effect::SetPanning:
        channel.panning = param;
        channel.levelSet = true;
        break;
    case Effect::SampleOffset: Remember(memory.sampleOffset, param); break;
    case Effect::PositionJump:
        requests.jump = true;
        requests.jumpOrder = param;
        requests.breakRow = 0;
        song.nextPatternRow = 0;
        break;
    case Effect::SetVolume: SetVolume(channel, std::min(param, 64)); break;
    case Effect::PatternBreak:
        requests.jump = true;
        requests.breakRow = x * 10 + y;
        requests.breakOnRow = true;
        song.nextPatternRow = 0;
        break;
    case Effect::Extended: ExtendedFirstTick(channel, cell.Extended(), y, song); break;
    case Effect::SetSpeed:
        // F00 would stop the song in the original tracker; players ignore it.
        if (param >= 32) song.bpm = param;
        else if (param > 0) song.speed = param;
        break;
    case Effect::SetGlobalVolume: song.globalVolume = std::min(param, 64); break;
    case Effect::GlobalVolumeSlide: Remember(memory.globalVolumeSlide, param); break;
    case Effect::KeyOff:
        if (param == 0) KeyOff(channel);
        break;
    case Effect::SetEnvelopePosition: SetEnvelopePosition(channel.envelopes, channel.instrument, param); break;
    case Effect::PanningSlide: Remember(memory.panningSlide, param); break;
    case Effect::MultiRetrigger:
        Remember(memory.retrigVolume, x);
        Remember(memory.retrigInterval, y);
        // A note's own tick counts toward the interval, unless the volume column holds something.
        if (!cell.note) MultiRetrigger(channel);
        else if (!cell.volume) ++channel.retrigCounter;
        break;
    case Effect::Tremor: Remember(memory.tremor, param); break;
    case Effect::ExtraFinePorta:
        if (x == static_cast<int>(ExtraFineEffect::PortaUp)) {
            Remember(memory.extraFineUp, y);
            channel.period -= memory.extraFineUp;
        } else if (x == static_cast<int>(ExtraFineEffect::PortaDown)) {
            Remember(memory.extraFineDown, y);
            channel.period += memory.extraFineDown;
        }
        if (channel.period > 0) ClampPeriod(channel.period);
        break;
    default: break;
    }
}

void VolumeColumnLaterTick(ChannelState& channel, const SongState& song) {
    const int x = LowNibble(channel.cell.volume);
    switch (channel.cell.VolumeColumn()) {
    case VolumeCommand::SlideDown: channel.volume -= x; break;
    case VolumeCommand::SlideUp: channel.volume += x; break;
    case VolumeCommand::VibratoDepth: Vibrato(channel); break;
    case VolumeCommand::PanningSlideLeft: channel.panning = std::max(channel.panning - x, 0); break;
    case VolumeCommand::PanningSlideRight: channel.panning = std::min(channel.panning + x, 255); break;
    case VolumeCommand::TonePorta: TonePorta(channel, song); break;
    default: break;
    }
    ClampVolume(channel.volume);
}

void ExtendedLaterTick(ChannelState& channel, SongState& song) {
    const Cell& cell = channel.cell;
    const int y = LowNibble(cell.param), tick = song.course.tick;
    switch (cell.Extended()) {
    case ExtendedEffect::Retrigger:
        if (y && tick % y == 0) Retrigger(channel);
        break;
    case ExtendedEffect::NoteCut:
        if (tick == y) SetVolume(channel, 0);
        break;
    case ExtendedEffect::NoteDelay:
        if (tick == y) PlayDelayedCell(channel, cell, song);
        break;
    default: break;
    }
}

void Arpeggio(ChannelState& channel, const SongState& song) {
    const int param = channel.cell.param;
    if (!param) return;
    // The original tracker counts ticks down, which starts its arpeggio on the last step. Its table of steps covers
    // 16 ticks; above that it reads the next table, whose first value is 0 and the rest are not.
    const int down = song.speed - song.course.tick;
    const int step = down < 16 ? down % 3 : down == 16 ? 0 : 2;
    if (step) channel.outPeriod = PeriodUp(channel.period, step == 1 ? HighNibble(param) : LowNibble(param), Linear(song));
}

void EffectLaterTick(ChannelState& channel, SongState& song) {
    const Cell& cell = channel.cell;
    switch (cell.effect) {
    case Effect::Arpeggio: Arpeggio(channel, song); break;
    case Effect::PortaUp:
        SlidePeriod(channel, -channel.memory.portaUp * 4);
        channel.outPeriod = channel.period;
        break;
    case Effect::PortaDown:
        SlidePeriod(channel, channel.memory.portaDown * 4);
        channel.outPeriod = channel.period;
        break;
    case Effect::TonePorta: TonePorta(channel, song); break;
    case Effect::Vibrato: Vibrato(channel); break;
    case Effect::TonePortaVolumeSlide:
        TonePorta(channel, song);
        VolumeSlide(channel);
        break;
    case Effect::VibratoVolumeSlide:
        Vibrato(channel);
        VolumeSlide(channel);
        break;
    case Effect::Tremolo: Tremolo(channel); break;
    case Effect::VolumeSlide: VolumeSlide(channel); break;
    case Effect::Extended: ExtendedLaterTick(channel, song); break;
    case Effect::GlobalVolumeSlide:
        song.globalVolume = std::clamp(song.globalVolume + SlideStep(channel.memory.globalVolumeSlide), 0, 64);
        break;
    case Effect::KeyOff:
        if (song.course.tick == cell.param) KeyOff(channel);
        break;
    case Effect::PanningSlide:
        channel.panning = std::clamp(channel.panning + SlideStep(channel.memory.panningSlide), 0, 255);
        break;
    case Effect::MultiRetrigger: MultiRetrigger(channel); break;
    case Effect::Tremor: Tremor(channel); break;
    default: break;
    }
}

bool ChangesOutputVolume(Effect effect) { return effect == Effect::Tremolo || effect == Effect::Tremor; }

// Whether the cell sets the volume outright. Until one does, or a level is set otherwise, the original tracker goes
// on playing the volume that tremor left; slides leave it.
bool SetsVolume(const Cell& cell) {
    const int column = HighNibble(cell.volume);
    const bool columnSets = column >= 0x1 && column <= 0x5;
    const bool effectSets = cell.effect == Effect::SetVolume || cell.effect == Effect::MultiRetrigger ||
                            (cell.effect == Effect::Extended && cell.Extended() == ExtendedEffect::NoteCut);
    return columnSets || effectSets;
}

// The heard volume after the tick's effects. Tremolo and tremor set it themselves on later ticks, and their first
// tick keeps what they last set unless the volume changes.
void SettleOutputVolume(ChannelState& channel, int volumeBefore, bool firstTick) {
    const bool volumeChanged = channel.levelSet || channel.volume != volumeBefore;
    const Effect effect = channel.cell.effect;
    if (ChangesOutputVolume(effect)) {
        if (!firstTick) return;
        // On a tremolo's first tick the volume is heard at the tremolo's place in its wave, which does not move on.
        if (effect == Effect::Tremolo) {
            channel.outVolume = TremoloVolume(channel);
            return;
        }
        if (!volumeChanged) return;
        // A volume set during tremor's off phase is heard from its next on phase, unless a note starts.
        if (effect == Effect::Tremor && channel.tremor.leftVolume && !channel.tremor.on && !channel.voice.justStarted)
            return;
    } else if (channel.tremor.leftVolume && !channel.levelSet && !SetsVolume(channel.cell)) {
        return;
    }
    channel.tremor.leftVolume = false;
    channel.outVolume = channel.volume;
}

// The period heard when no effect moves it this tick: a semitone glissando reached stays until the period moves.
int HeardPeriod(const ChannelState& channel) {
    return channel.glissandoPeriod && channel.period == channel.glissandoFrom ? channel.glissandoPeriod : channel.period;
}

}  // namespace

void StartRow(ChannelState& channel, const Cell& cell, SongState& song) {
    if (song.requests.inPatternDelay) {
        ContinueRow(channel, song);
        return;
    }
    channel.cell = cell;
    channel.outPeriod = HeardPeriod(channel);
    const int volumeBefore = channel.volume;
    const bool delayed =
        cell.effect == Effect::Extended && cell.Extended() == ExtendedEffect::NoteDelay && LowNibble(cell.param) != 0;
    if (!delayed) PlayCell(channel, cell, song);
    EffectFirstTick(channel, song);
    channel.outPeriod = HeardPeriod(channel);
    // A vibrato going on keeps its offset on the row's first tick, without moving on.
    if (cell.effect == Effect::Vibrato || cell.effect == Effect::VibratoVolumeSlide ||
        cell.VolumeColumn() == VolumeCommand::VibratoDepth)
        channel.outPeriod += VibratoOffset(channel);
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
    if (channel.instrument) AdvanceEnvelopes(channel.envelopes, *channel.instrument);
}

double FrequencyOf(const ChannelState& channel, const SongState& song) {
    if (channel.outPeriod <= 0) return 0.0;
    const int period = channel.outPeriod + channel.envelopes.autoVibrato.offset;
    return PeriodFrequency(std::clamp(period, 1, MaxPeriod), Linear(song));
}

float VolumeOf(const ChannelState& channel, const SongState& song) {
    const bool enveloped = channel.instrument && !channel.instrument->volumeEnvelope.points.empty();
    const float envelope = enveloped ? channel.envelopes.volume.value / 64.0f : 1.0f;
    return channel.outVolume / 64.0f * envelope * (channel.envelopes.fadeout / 65536.0f) * (song.globalVolume / 64.0f);
}

int PanningOf(const ChannelState& channel) {
    const int pan = channel.panning;
    if (!channel.instrument || channel.instrument->panningEnvelope.points.empty()) return pan;
    return std::clamp(pan + (channel.envelopes.panning.value - 32) * (128 - std::abs(pan - 128)) / 32, 0, 256);
}

}  // namespace player
