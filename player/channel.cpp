// One channel's ticks: the cell's note and effects in their order, and the frequency, volume and panning heard.
#include "player/channel.h"

#include <algorithm>
#include <cstdlib>

#include "player/effects.h"
#include "player/note.h"
#include "player/pitch.h"

namespace player {
namespace {

bool ChangesOutputVolume(Effect effect) { return effect == Effect::Tremolo || effect == Effect::Tremor; }

// Whether the cell sets the volume outright. Until one does, or a level is set otherwise, the original tracker goes
// on playing the volume that tremor left; slides leave it.
bool SetsVolume(const Cell& cell) {
    // 0x51..0x5F count too, though they set nothing.
    const bool columnSets = cell.volume >= 0x10 && cell.volume < 0x60;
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
        cell.effect == Effect::Extended && cell.Extended() == ExtendedEffect::NoteDelay && cell.ExtendedValue() != 0;
    if (!delayed) {
        PlayCell(channel, cell, song);
        VolumeColumnFirstTick(channel, cell);
    }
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
    return PeriodFrequency(std::clamp(period, 1, MaxPeriod), song.module->linearPeriods);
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
