// The volume and effect columns' effects, tick by tick, the way the original tracker applies them.
#include "player/effects.h"

#include <algorithm>

#include "player/note.h"
#include "player/pitch.h"

namespace player {
namespace {

// How a multi-retrigger's volume code (0..15) changes the volume: times `multiply`, over `divide`, plus `add`.
struct RetrigVolumeRule {
    // Applied in that order with integer division, then clamped to 0..64 by MultiRetrigger: code 6
    // on volume 40 gives 40 * 2 / 3 = 26, and code 5 on volume 10 gives 10 - 16, clamped to 0.
    int multiply, divide, add;
};
// Indexed by the high nibble of the multi-retrigger's parameter, as remembered in retrigVolume, so
// the index stays within 0..15; codes 0 and 8 leave the volume as it is.
constexpr RetrigVolumeRule RetrigVolumeRules[16] = {
    {1, 1, 0}, {1, 1, -1}, {1, 1, -2}, {1, 1, -4}, {1, 1, -8}, {1, 1, -16}, {2, 3, 0}, {1, 2, 0},
    {1, 1, 0}, {1, 1, 1},  {1, 1, 2},  {1, 1, 4},  {1, 1, 8},  {1, 1, 16},  {3, 2, 0}, {2, 1, 0},
};

// A parameter byte holds two 4-bit values: 0x3A gives a high nibble of 3 and a low nibble of 10.
int HighNibble(int value) { return value >> 4; }
int LowNibble(int value) { return value & 15; }

// A slide's step from its parameter: up by the high nibble, or else down by the low one.
int SlideStep(int param) { return HighNibble(param) ? HighNibble(param) : -LowNibble(param); }

// The channel's volume stays within 0..64; callers add or subtract first and clamp after.
void ClampVolume(int& volume) { volume = std::clamp(volume, 0, 64); }
// Periods kept by the slides stay within 1..MaxPeriod.
void ClampPeriod(int& period) { period = std::clamp(period, 1, MaxPeriod); }
// Moves only the period; callers that want the slide heard this tick set outPeriod themselves, and
// on the first tick StartRow sets it from HeardPeriod after the effects.
void SlidePeriod(ChannelState& channel, int by) {
    channel.period += by;
    ClampPeriod(channel.period);
}

// Setting levelSet is what lets SettleOutputVolume hear the new volume even where tremor left its
// own; slides change the volume without it.
void SetVolume(ChannelState& channel, int volume) {
    channel.volume = volume;
    channel.levelSet = true;
}

// The heard period takes the offset before the wave moves on, so the first later tick is heard at
// the place StartRow showed on the row's first tick.
void Vibrato(ChannelState& channel) {
    channel.outPeriod = channel.period + VibratoOffset(channel);
    AdvanceOscillator(channel.vibrato);
}

// As with vibrato, the wave moves on only after its current place is heard.
void Tremolo(ChannelState& channel) {
    channel.outVolume = TremoloVolume(channel);
    AdvanceOscillator(channel.tremolo);
}

// Without a target or a playing period there is nothing to slide toward, and neither period nor
// outPeriod changes.
void TonePorta(ChannelState& channel, const SongState& song) {
    if (channel.targetPeriod <= 0 || channel.period <= 0) return;
    // Memory holds the effect column's units, so 3xx with 0x08 moves 32 a tick, and a volume
    // column speed of 2 (stored as 32) moves 128.
    const int speed = channel.memory.tonePorta * 4;
    // The step stops at the target rather than passing it: period 1000, target 980 and speed 32
    // give 980, not 968.
    if (channel.period < channel.targetPeriod)
        channel.period = std::min(channel.period + speed, channel.targetPeriod);
    else if (channel.period > channel.targetPeriod)
        channel.period = std::max(channel.period - speed, channel.targetPeriod);
    channel.outPeriod = channel.period;
    // The rounded period and the period it came from are kept so HeardPeriod goes on playing the
    // rounded one on later ticks and rows until the period moves again.
    if (channel.glissando) {
        channel.outPeriod = RoundToSemitone(channel.period, channel.finetune, song.module->linearPeriods, song.module->borrowedTrackerName);
        channel.glissandoFrom = channel.period;
        channel.glissandoPeriod = channel.outPeriod;
    }
}

// A parameter of 0 repeats the last nonzero slide; 0x20 adds 2 a tick and 0x05 takes 5 away, and
// the high nibble wins when both are set.
void VolumeSlide(ChannelState& channel) {
    channel.volume += SlideStep(channel.memory.volumeSlide);
    ClampVolume(channel.volume);
}

// Starts the voice again at offset 0 and restarts the instrument.
void Retrigger(ChannelState& channel) {
    StartVoice(channel, 0);
    RestartInstrument(channel);
}

// Each call counts one tick; with an interval of 3 the counter goes 1, 2, 3, the note starts again
// on the third and the counter returns to 0.
void MultiRetrigger(ChannelState& channel) {
    const int interval = channel.memory.retrigInterval;
    // An interval never given stays 0, and then nothing is counted or retriggered.
    if (interval == 0 || ++channel.retrigCounter < interval) return;
    channel.retrigCounter = 0;
    const RetrigVolumeRule& rule = RetrigVolumeRules[channel.memory.retrigVolume];
    channel.volume = channel.volume * rule.multiply / rule.divide + rule.add;
    ClampVolume(channel.volume);
    // A volume set in the volume column is the volume of every retrigger.
    if (channel.cell.ColumnSetsVolume()) channel.volume = channel.cell.volume - 0x10;
    StartVoice(channel, 0);
}

// On and off phases last one tick more than their nibbles: 0x21 gives 3 ticks on, then 2 off, and
// so on.
void Tremor(ChannelState& channel) {
    TremorPhase& tremor = channel.tremor;
    // Starting from ticksLeft 0 with on false, the first call switches to an on phase.
    const int on = HighNibble(channel.memory.tremor) + 1, off = LowNibble(channel.memory.tremor) + 1;
    // A phase runs out before the next begins, with the lengths the parameter gives at that tick.
    if (tremor.ticksLeft == 0) {
        tremor.on = !tremor.on;
        tremor.ticksLeft = tremor.on ? on : off;
    }
    --tremor.ticksLeft;
    // Only the heard volume is gated; channel.volume is kept, so it returns at the next on phase.
    channel.outVolume = tremor.on ? channel.volume : 0;
    tremor.leftVolume = true;
}

// E6x: E60 marks the loop's start, E6x goes back to it x times.
void PatternLoopFirstTick(ChannelState& channel, int x, SongState& song) {
    // The loop's start is per channel, set by E60 on the current row.
    PatternLoop& loop = channel.patternLoop;
    if (x == 0) {
        loop.startRow = song.course.row;
        return;
    }
    // The first E6x sets the count and each later pass lowers it: E62 goes back twice, so the loop
    // part plays three times before count 0 lets the song go on.
    loop.count = loop.count == 0 ? x : loop.count - 1;
    if (loop.count == 0) return;
    RowRequests& requests = song.requests;
    // The request names the loop's start as the next row, and the pattern carries on from there.
    requests.loopBack = true;
    requests.loopRow = loop.startRow;
    song.nextPatternRow = loop.startRow;
    // A position jump on the row with no break keeps its row 0, as libopenmpt plays it.
    if (requests.jumpOrder < 0 || requests.breakOnRow) requests.breakRow = loop.startRow;
}

// Fine slides act once on the first tick, in the same four-to-one units as the other portamentos.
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
    // Any nonzero x turns glissando on; only E30 turns it off.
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
        // EC0 cuts at once; a later tick is cut by ExtendedLaterTick when the tick count reaches
        // x.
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

// The tick count taken from the course is compared with the low nibble for each of these.
void ExtendedLaterTick(ChannelState& channel, SongState& song) {
    const Cell& cell = channel.cell;
    const int y = LowNibble(cell.param), tick = song.course.tick;
    switch (cell.Extended()) {
    case ExtendedEffect::Retrigger:
        // E9y starts the note again on every tick that y divides: at speed 6, E92 retriggers on
        // ticks 2 and 4.
        if (y && tick % y == 0) Retrigger(channel);
        break;
    case ExtendedEffect::NoteCut:
        if (tick == y) SetVolume(channel, 0);
        break;
    // The delayed note and its volume column are played on its own tick, as StartRow would have
    // played them on the first.
    case ExtendedEffect::NoteDelay:
        if (tick != y) break;
        PlayDelayedCell(channel, cell, song);
        VolumeColumnFirstTick(channel, cell);
        break;
    default: break;
    }
}

// Runs on later ticks only; the first tick plays the base period. Step 0 leaves outPeriod at the
// HeardPeriod that ContinueRow set.
void Arpeggio(ChannelState& channel, const SongState& song) {
    const int param = channel.cell.param;
    if (!param) return;
    // The original tracker counts ticks down, which starts its arpeggio on the last step. Its table of steps covers
    // 16 ticks; above that it reads the next table, whose first value is 0 and the rest are not.
    const int down = song.speed - song.course.tick;
    // At speed 6, ticks 1..5 give down 5, 4, 3, 2, 1 and steps 2, 1, 0, 2, 1; at speed 20, tick 4
    // gives down 16 and step 0, and tick 3 gives down 17 and step 2.
    const int step = down < 16 ? down % 3 : down == 16 ? 0 : 2;
    if (step) channel.outPeriod = PeriodUp(channel.period, step == 1 ? HighNibble(param) : LowNibble(param), song.module->linearPeriods);
}

}  // namespace

// Reads the wave's current place without moving it, so StartRow can add it on a row's first tick.
int VibratoOffset(const ChannelState& channel) {
    return OscillatorOffset(channel.vibrato, channel.vibrato.position, 32);
}

// The tremolo's offset is added to the channel's volume and the sum clamped to 0..64.
int TremoloVolume(const ChannelState& channel) {
    return std::clamp(channel.volume + OscillatorOffset(channel.tremolo, channel.vibrato.position, 64), 0, 64);
}

// The volume set here is the cell's value less 0x10: 0x30 gives 32.
void VolumeColumnFirstTick(ChannelState& channel, const Cell& cell) {
    const int x = LowNibble(cell.volume);
    if (cell.ColumnSetsVolume()) SetVolume(channel, cell.volume - 0x10);
    switch (cell.VolumeColumn()) {
    case VolumeCommand::FineSlideDown: channel.volume -= x; break;
    case VolumeCommand::FineSlideUp: channel.volume += x; break;
    case VolumeCommand::VibratoSpeed: Remember(channel.vibrato.speed, x); break;
    case VolumeCommand::VibratoDepth: Remember(channel.vibrato.depth, x); break;
    case VolumeCommand::SetPanning:
        // x of 0..15 gives panning 0..240 in steps of 16.
        channel.panning = x * 16;
        channel.levelSet = true;
        break;
    case VolumeCommand::TonePorta: Remember(channel.memory.tonePorta, x * 16); break;
    default: break;
    }
    ClampVolume(channel.volume);
}

// Most effects only remember their parameters here, and their movement starts on the row's later
// ticks; the rest act once now.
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
        // The jump always lands on row 0 of the named order.
        requests.jump = true;
        requests.jumpOrder = param;
        requests.breakRow = 0;
        song.nextPatternRow = 0;
        break;
    case Effect::SetVolume: SetVolume(channel, std::min(param, 64)); break;
    case Effect::PatternBreak:
        requests.jump = true;
        // The break row's parameter is read as two decimal digits: 0x25 breaks to row 25, not 37.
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
        // These add y unscaled, so each unit is a quarter of the fine portamento's.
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

// Unlike its first tick, the volume column here slides each tick, with the same clamp at the end.
void VolumeColumnLaterTick(ChannelState& channel, const SongState& song) {
    const int x = LowNibble(channel.cell.volume);
    switch (channel.cell.VolumeColumn()) {
    case VolumeCommand::SlideDown: channel.volume -= x; break;
    case VolumeCommand::SlideUp: channel.volume += x; break;
    case VolumeCommand::VibratoDepth: Vibrato(channel); break;
    // Panning slides keep 0..255, the range SetPanning writes.
    case VolumeCommand::PanningSlideLeft: channel.panning = std::max(channel.panning - x, 0); break;
    case VolumeCommand::PanningSlideRight: channel.panning = std::min(channel.panning + x, 255); break;
    case VolumeCommand::TonePorta: TonePorta(channel, song); break;
    default: break;
    }
    ClampVolume(channel.volume);
}

// Portamento up and down set outPeriod from the slid period directly, so a glissando's rounded
// period is no longer heard.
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
        // Kxx keys off on tick xx; K00 was handled on the first tick.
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

}  // namespace player
