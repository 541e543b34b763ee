// A channel's note: the sample a cell's note plays, the voice that plays it, and its instrument restarted or let go.
#include "player/note.h"

#include <algorithm>

#include "player/pitch.h"

namespace player {
namespace {

constexpr int KeyOffNote = 97;

// The note counting the sample's relative note, 0 = C-0, as libopenmpt plays it: a semitone below C-0 plays C-0
// and notes further out are not played (-1); under a borrowed name every note is held to C-0..A#9.
int RealNote(int note, int relativeNote, const SongState& song) {
    const int realNote = note - 1 + relativeNote;
    if (song.module->borrowedTrackerName) return std::clamp(realNote, 0, 118);
    if (realNote == -1) return 0;
    return realNote < 0 || realNote > 118 ? -1 : realNote;
}

int PeriodOfNote(int realNote, int finetune, const SongState& song) {
    return NotePeriod(realNote, finetune, song.module->linearPeriods, song.module->borrowedTrackerName);
}

void ResetVolumes(ChannelState& channel) {
    if (!channel.sample) return;
    channel.volume = channel.outVolume = channel.sample->volume;
    channel.panning = channel.sample->panning;
    channel.levelSet = true;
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
        channel.finetune = cell.ExtendedValue() * 16 - 128;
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

// The instrument a cell names plays from the next note on; a number past the module's instruments names none.
void SelectInstrument(ChannelState& channel, int instrumentNumber, const SongState& song) {
    const Module& module = *song.module;
    if (instrumentNumber)
        channel.namedInstrument = instrumentNumber <= static_cast<int>(module.instruments.size())
                                 ? &module.instruments[instrumentNumber - 1]
                                 : nullptr;
}

}  // namespace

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

// An instrument's number without a note restarts the instrument playing, not the one it names.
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
}

// The original tracker plays its note (the last one when it has none) as a new note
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
}

}  // namespace player
