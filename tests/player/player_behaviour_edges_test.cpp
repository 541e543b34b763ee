// Behaviours at their edges and in combination, as trackers' own behaviour tests probe them: each case a small module
// that our player must play as libopenmpt does at plain settings, rows on the same frames and the sound within 30 dB.
#include <gtest/gtest.h>

#include "tests/player/behaviour_fixture.h"

namespace {

// Alias for the note value that releases a note instead of starting one.
constexpr std::uint8_t KeyOff = xm::KeyOffNote;
// Where the single pattern starts in every file CaseModule writes here. In the module header, byte
// 72 holds the instrument count; one damage sets it to 4 while five instruments are written, so
// instrument 5 lies past the last.
constexpr std::size_t FirstPattern = 336;

// Where the first instrument (the noise) starts: after the one pattern's header and packed cells.
std::size_t NoiseInstrumentAt(const std::vector<std::uint8_t>& file) {
    // Same reckoning as in the loader test: a 9-byte pattern header, with the 16-bit packed size
    // at +7. From the returned offset, +33 is the note-to-sample map, one byte per note starting
    // at note 1. +263 is the first sample header, whose byte +12 is its volume; the damage
    // functions below write to these places.
    return FirstPattern + 9 + (file[FirstPattern + 7] | file[FirstPattern + 8] << 8);
}

void Put32(std::vector<std::uint8_t>& file, std::size_t at, std::uint32_t value) {
    // Little-endian; all four bytes must lie inside the file.
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The file as the original tracker saves it: its name, the song's name padded with spaces, and each sample's name
// with its length.
void SavedByOriginalTracker(xm::Module& module) {
    // The tracker field is 20 characters, padded with spaces.
    module.tracker = "FastTracker v2.00   ";
    module.name = std::string(20, ' ');
    // The sample headers then carry their names' lengths, so the file looks like the original
    // tracker's own.
    module.sampleNameLengths = true;
    // Every sample gets a non-empty name, so the lengths written are not zero.
    for (xm::Instrument& instrument : module.instruments)
        for (xm::Sample& sample : instrument.samples) sample.name = "sample";
}

// Another program's file under the original tracker's name, whose sample headers hold no names' lengths.
void UnderBorrowedName(xm::Module& module) { module.tracker = "FastTracker v2.00   "; }

// Another program's file under the original tracker's name (a NUL in the song's name), with samples' name lengths.
void UnderBorrowedNameWithNameLengths(xm::Module& module) {
    SavedByOriginalTracker(module);
    // A name shorter than its 20-character field, unlike the original tracker's padding with
    // spaces.
    module.name = "song";
}

// The saver runs after the shift, so one case can both move the pitch and choose the file's
// identity. With 24, a note written as xm::Note(7, 11), B-7, sounds as B-9, a semitone past A#9;
// with -1, C-0 sounds a semitone below C-0.
std::function<void(xm::Module&)> NoiseRelativeNote(int semitones, void (*saver)(xm::Module&) = nullptr) {
    // semitones and saver are captured by value, so the function stays usable after this call
    // returns.
    return [=](xm::Module& module) {
        // Noise - 1 because instrument numbers start at 1.
        module.instruments[Noise - 1].samples[0].relativeNote = static_cast<std::int8_t>(semitones);
        if (saver) saver(module);
    };
}

std::function<void(xm::Module&)> Linear(bool linear) {
    // false selects the Amiga period table, true linear periods.
    return [=](xm::Module& module) { module.linearPeriods = linear; };
}

// Built once on the first call and kept for the test's life. Volume-column bytes follow the file's
// encoding: 0x10 to 0x50 set volume 0 to 64 (0x20 is 16), 0x6x and 0x7x slide it down and up, 0xAx
// sets vibrato speed and 0xBx vibrato depth, 0xCx sets panning, 0xDx and 0xEx slide panning left
// and right, and 0xFx is tone portamento.
const std::vector<BehaviourCase>& Cases() {
    // 8xx sets panning: 0x00 far left, 0x80 centre, 0xFF far right. The same cells are played
    // under four file identities to compare how each is mixed.
    static const std::vector<Placed> panLaw = {{0, 0, Play(C4, Noise, 8, 0x00)}, {0, 1, Play(E4, Noise, 8, 0x40)},
                                               {2, 0, Effect(8, 0xFF)}, {2, 1, Effect(8, 0xC0)}, {4, 0, Effect(8, 0x80)}};
    // Each case is a group, a name and cells placed as {row, channel, cell}, then an optional
    // change, damage and reason for being apart. Effects are numbered as in the file: 0 to 0xF are
    // 0xy to Fxx, and letters past F continue at 0x10, so 0x10 is Gxx, 0x11 Hxy, 0x19 Pxy, 0x1B
    // Rxy, 0x1D Txy and 0x21 Xxy. For 0xE the parameter's high nibble picks the sub-effect: 0xD3
    // delays the note 3 ticks, 0xE2 delays the pattern 2 rows, 0xC1 cuts after 1 tick, and 0x6x
    // sets or ends a loop.
    static const std::vector<BehaviourCase> cases = {
        // Portamento.
        {"portamento", "tone portamento after a slide past its target",
         {{0, 0, Play(C4, Noise)}, {1, 0, Play(G4, 0, 3, 0x08)}, {2, 0, Effect(1, 0x80)}, {3, 0, Effect(3, 0)}}},
        {"portamento", "a new note between tone portamento and its continuation",
         {{0, 0, Play(G4, Noise)}, {1, 0, Play(C4, 0, 3, 0x10)}, {2, 0, Play(E4, Noise)}, {3, 0, Effect(3, 0)}, {4, 0, Effect(3, 0)}}},
        {"portamento", "down, then up after a new note",
         {{0, 0, Play(C4, Noise)}, {1, 0, Play(B3, 0, 3, 0x20)}, {3, 0, Play(G4, Noise)}, {4, 0, Play(C5, 0, 3, 0)}}},
        {"portamento", "1xx and 2xx memories apart, fine and extra-fine ones too",
         {{0, 0, Play(C4, Noise, 1, 0x10)}, {1, 0, Effect(2, 0x20)}, {2, 0, Effect(1, 0)}, {3, 0, Effect(2, 0)},
          {4, 0, Effect(0xE, 0x13)}, {5, 0, Effect(0xE, 0x10)}, {6, 0, Effect(0x21, 0x12)}, {7, 0, Effect(0x21, 0x10)}}},
        // Panning envelope.
        {"panning envelope", "key-off after the sustain point is reached", {{0, 0, Play(C4, Saw)}, {3, 0, Play(KeyOff, 0)}}},
        {"panning envelope", "sustain inside a loop, released",
         {{0, 0, Play(C4, Saw)}, {4, 0, Play(KeyOff, 0)}},
         [](xm::Module& module) {
             // Points at ticks 0, 4, 8 and 12, with the sustain at point 2 (tick 8) and a loop
             // from point 1 to point 3. The sustain thus sits inside the loop until the key-off on
             // row 4.
             module.instruments[Saw - 1].panningEnvelope = {{{0, 0}, {4, 64}, {8, 0}, {12, 64}}, 2, 1, 3};
         }},
        // Row flow.
        {"row flow", "a break inside a loop's body, the loop ended in the next pattern",
         {{0, 0, Play(C4, Noise)}, {2, 0, Effect(0xE, 0x60)}, {4, 1, Effect(0xD, 0x03)}},
         [](xm::Module& module) {
             // Pattern 0 sets a loop start with E60 on row 2, then D03 on row 4 breaks to row 3 of
             // the next order. The E62 on pattern 1's row 6 is the loop's end there, with a count
             // of 2.
             module.orders = {0, 1};
             // An 8-row second pattern.
             module.patterns.push_back(xm::MakePattern(8, Channels));
             module.patterns[1].At(6, 0, Channels) = Effect(0xE, 0x62);
         }},
        {"row flow", "loops on both channels at once",
         {{0, 0, Play(C4, Noise)}, {1, 0, Effect(0xE, 0x60)}, {2, 1, Effect(0xE, 0x60)}, {4, 0, Effect(0xE, 0x61)},
          {5, 1, Effect(0xE, 0x62)}}},
        {"row flow", "a jump back to a pattern with a loop",
         {{0, 0, Play(C4, Noise)}, {1, 0, Effect(0xE, 0x60)}, {3, 0, Effect(0xE, 0x61)}},
         [](xm::Module& module) {
             // The orders play pattern 0, then pattern 1 twice. B02 on pattern 1's row 2, channel
             // 1, jumps to order 2, which is pattern 1 again.
             module.orders = {0, 1, 1};
             module.patterns.push_back(xm::MakePattern(8, Channels));
             module.patterns[1].At(2, 1, Channels) = Effect(0xB, 0x02);
         }},
        // Pattern delay with a note delay or retrigger.
        {"pattern delay", "EEx with a note delay on its row",
         {{0, 0, Play(C4, Noise)}, {2, 0, Play(E4, Noise, 0xE, 0xD3)}, {2, 1, Effect(0xE, 0xE2)}}},
        {"pattern delay", "EEx with a retrigger on its row",
         {{0, 0, Play(C4, Noise)}, {2, 0, Play(E4, Noise, 0xE, 0x92)}, {2, 1, Effect(0xE, 0xE2)}}},
        {"pattern delay", "EEx with a note delay past the speed",
         {{0, 0, Play(C4, Noise)}, {2, 0, Play(E4, Noise, 0xE, 0xD4)}, {2, 1, Effect(0xE, 0xE1)}},
         [](xm::Module& module) { module.speed = 3; }},
        {"pattern delay", "EEx with a speed change on its row",
         {{0, 0, Play(C4, Noise)}, {2, 0, Effect(0xF, 3)}, {2, 1, Effect(0xE, 0xE2)}, {3, 0, Effect(0xF, 7)}}},
        {"pattern delay", "EEx with multi-retrigger", {{0, 0, Play(C4, Noise)}, {2, 0, Play(E4, Noise, 0x1B, 0x02)}, {2, 1, Effect(0xE, 0xE1)}}},
        // Vibrato.
        {"vibrato", "volume-column vibrato beside 4xy",
         {{0, 0, Play(C4, Noise, 4, 0x44, 0xB8)}, {1, 0, Effect(4, 0, 0xA6)}, {2, 0, Effect(0, 0, 0xB2)}}},
        {"vibrato", "vibrato then tone portamento", {{0, 0, Play(C4, Noise, 4, 0x8F)}, {1, 0, Play(G4, 0, 3, 0x10)}, {2, 0, Effect(4, 0)}}},
        {"vibrato", "the square wave kept across notes", {{0, 0, Play(C4, Noise, 0xE, 0x46)}, {1, 0, Effect(4, 0x88)}, {2, 0, Play(E4, Noise, 4, 0)}, {3, 0, Effect(4, 0)}}},
        {"vibrato", "the random wave", {{0, 0, Play(C4, Noise, 0xE, 0x43)}, {1, 0, Effect(4, 0x8F)}, {2, 0, Effect(4, 0)}, {3, 0, Effect(4, 0)}},
         nullptr, nullptr, "libopenmpt draws the random wave from random numbers of its own"},
        {"vibrato", "6xy on vibrato's memory", {{0, 0, Play(C4, Noise, 4, 0x6A)}, {1, 0, Effect(6, 0)}, {2, 0, Effect(6, 0x0F)}, {3, 0, Effect(6, 0xF0)}}},
        {"vibrato", "vibrato and arpeggio in turn", {{0, 0, Play(C4, Noise, 4, 0x48)}, {1, 0, Effect(0, 0x37)}, {2, 0, Effect(4, 0)}}},
        // Tone portamento memory and pickup.
        {"tone portamento", "an instrument alone during tone portamento",
         {{0, 0, Play(C4, Noise, 0, 0, 0x20)}, {1, 0, Play(G4, 0, 3, 0x10)}, {2, 0, Play(0, Noise, 3, 0)}}},
        {"tone portamento", "to a note with another instrument", {{0, 0, Play(C4, Noise)}, {1, 0, Play(G4, Saw, 3, 0x10)}, {3, 0, Effect(3, 0)}}},
        {"tone portamento", "volume column's speed as 3xx's memory",
         {{0, 0, Play(C4, Noise)}, {1, 0, Play(G4, 0, 0, 0, 0xF2)}, {2, 0, Effect(3, 0)}, {3, 0, Play(C4, 0, 3, 0)}}},
        // Envelope retrigger.
        {"envelope", "an instrument alone restarts the envelopes", {{0, 0, Play(C4, Saw)}, {3, 0, Play(0, Saw)}, {6, 0, Play(0, Saw)}}},
        {"envelope", "a new note while the panning envelope waits at its sustain", {{0, 0, Play(C4, Saw)}, {3, 0, Play(E4, Saw)}}},
        {"envelope", "an instrument alone while the panning envelope moves", {{0, 0, Play(C4, Saw)}, {0, 1, Play(E4, Saw)}, {2, 0, Play(0, Saw)}}},
        {"envelope", "a note without instrument keeps the envelopes", {{0, 0, Play(C4, Saw)}, {3, 0, Play(E4, 0)}}},
        {"envelope", "an instrument alone after key-off", {{0, 0, Play(C4, Saw)}, {2, 0, Play(KeyOff, 0)}, {4, 0, Play(0, Saw)}}},
        {"envelope", "another instrument's number alone", {{0, 0, Play(C4, Saw)}, {3, 0, Play(0, SawFading)}}},
        // Arpeggio.
        {"arpeggio", "at the top of the range", {{0, 0, Play(xm::Note(7, 9), Saw, 0, 0xFF)}, {1, 0, Effect(0, 0xCC)}}, nullptr, nullptr,
         "libopenmpt's pitch for arpeggio steps past the note range's top was not worked out"},
        {"arpeggio", "after portamento up and down",
         {{0, 0, Play(C4, Noise, 1, 0x40)}, {1, 0, Effect(0, 0x47)}, {2, 0, Effect(2, 0x20)}, {3, 0, Effect(0, 0x47)}}},
        {"arpeggio", "at the top of the Amiga table", {{0, 0, Play(xm::Note(7, 0), Noise, 0, 0xFF)}}, Linear(false), nullptr,
         "libopenmpt's pitch for arpeggio steps past the note range's top was not worked out"},
        // Tremor.
        {"tremor", "the volume after tremor ends",
         {{0, 0, Play(C4, Noise, 0x1D, 0x12)}, {1, 0, Effect(0x1D, 0)}, {3, 0, Effect(0xA, 0x01)}}},
        {"tremor", "a volume set on its rows", {{0, 0, Play(C4, Noise, 0x1D, 0x31, 0x30)}, {2, 0, Effect(0x1D, 0, 0x20)}}},
        {"tremor", "across a new note", {{0, 0, Play(C4, Noise, 0x1D, 0x23)}, {1, 0, Play(E4, Noise, 0x1D, 0)}, {2, 0, Play(G4, 0, 0x1D, 0)}}},
        // Key-off.
        {"key-off", "with an instrument, no volume envelope", {{0, 0, Play(C4, Noise)}, {2, 0, Play(KeyOff, Noise)}}},
        {"key-off", "with another instrument", {{0, 0, Play(C4, Saw)}, {2, 0, Play(KeyOff, SawFading)}}},
        {"key-off", "with a volume, no volume envelope", {{0, 0, Play(C4, Noise)}, {2, 0, Play(KeyOff, 0, 0, 0, 0x30)}}},
        // Fadeout and volume.
        {"fadeout", "volume set and slid while fading",
         {{0, 0, Play(C4, SawFading)}, {2, 0, Play(KeyOff, 0)}, {3, 0, Effect(0xC, 0x20)}, {4, 0, Effect(0xA, 0x40)}}},
        // Note delay.
        {"note delay", "with a volume set", {{0, 0, Play(C4, Noise)}, {2, 0, Play(E4, Noise, 0xE, 0xD2, 0x20)}}},
        {"note delay", "with a volume-column slide", {{0, 0, Play(C4, Noise)}, {2, 0, Play(E4, Noise, 0xE, 0xD3, 0x62)}}},
        {"note delay", "then a cut on the next row", {{0, 0, Play(C4, Noise)}, {2, 0, Play(E4, Noise, 0xE, 0xD2)}, {3, 0, Effect(0xE, 0xC1)}}},
        {"note delay", "a cut at tick 0 with a note", {{0, 0, Play(C4, Noise)}, {2, 0, Play(E4, Noise, 0xE, 0xC0)}}},
        // Global volume.
        {"global volume", "Gxx and Hxy with their memory",
         {{0, 0, Play(C4, Noise, 0x10, 0x20)}, {1, 0, Effect(0x11, 0x04)}, {3, 0, Effect(0x11, 0x50)}, {4, 0, Effect(0x11, 0)},
          {5, 0, Effect(0x10, 0x50)}}},
        {"global volume", "set on the second channel", {{0, 0, Play(C4, Noise)}, {0, 1, Play(E4, Saw, 0x10, 0x10)}, {2, 1, Effect(0x11, 0x10)}}},
        // Panning.
        {"panning", "slide to zero and its memory",
         {{0, 0, Play(C4, Noise, 8, 0x10)}, {1, 0, Effect(0x19, 0x0F)}, {2, 0, Effect(0x19, 0)}, {3, 0, Effect(0x19, 0xF0)}}},
        {"panning", "volume-column slides at the edges",
         {{0, 0, Play(C4, Noise, 0, 0, 0xC1)}, {1, 0, Effect(0, 0, 0xD8)}, {2, 0, Effect(0, 0, 0xEF)}, {3, 0, Effect(0, 0, 0xE0)}}},
        {"pan law", "another program's file", panLaw},
        {"pan law", "the original tracker's file", panLaw, SavedByOriginalTracker},
        {"pan law", "another program's file under the original tracker's name, with name lengths", panLaw,
         UnderBorrowedNameWithNameLengths},
        {"pan law", "a file under the original tracker's name", panLaw, UnderBorrowedName, nullptr, "libopenmpt plays such a file at levels scaled by its channel count, as another tracker's; not modelled"},
        // Tremolo.
        {"tremolo", "sine and square waves", {{0, 0, Play(C4, Noise, 7, 0x4F)}, {1, 0, Effect(0xE, 0x72)}, {2, 0, Effect(7, 0)}, {3, 0, Effect(7, 0x88)}}},
        {"tremolo", "the random wave", {{0, 0, Play(C4, Noise, 0xE, 0x73)}, {1, 0, Effect(7, 0x8F)}, {2, 0, Effect(7, 0)}, {3, 0, Effect(7, 0)}},
         nullptr, nullptr, "libopenmpt draws the random wave from random numbers of its own"},
        {"tremolo", "a wave kept across notes", {{0, 0, Play(C4, Noise, 0xE, 0x74)}, {1, 0, Effect(7, 0x8F)}, {2, 0, Play(E4, Noise, 7, 0)}}},
        // Envelope loops.
        {"envelope loop", "start and end on one point", {{0, 0, Play(C4, SawFading)}},
         [](xm::Module& module) { module.instruments[SawFading - 1].volumeEnvelope = {{{0, 64}, {5, 20}, {10, 64}}, -1, 1, 1}; }},
        {"envelope loop", "ending at the sustain point, released", {{0, 0, Play(C4, SawFading)}, {5, 0, Play(KeyOff, 0)}},
         [](xm::Module& module) { module.instruments[SawFading - 1].volumeEnvelope = {{{0, 64}, {5, 20}, {10, 64}, {20, 30}}, 2, 0, 2}; }},
        {"envelope loop", "a panning envelope's loop", {{0, 0, Play(C4, Saw)}},
         [](xm::Module& module) { module.instruments[Saw - 1].panningEnvelope = {{{0, 0}, {4, 64}, {8, 0}, {12, 64}}, -1, 1, 3}; }},
        // Glissando.
        {"glissando", "on the Amiga table", {{0, 0, Play(C4, Noise, 0xE, 0x31)}, {1, 0, Play(G4, 0, 3, 0x06)}, {3, 0, Play(C4, 0, 3, 0)}}, Linear(false)},
        {"glissando", "downwards", {{0, 0, Play(G4, Noise, 0xE, 0x31)}, {1, 0, Play(C4, 0, 3, 0x05)}, {3, 0, Effect(3, 0)}}},
        // Finetune.
        {"finetune", "E5x with and without an instrument",
         {{0, 0, Play(C4, Noise, 0xE, 0x53)}, {2, 0, Play(E4, Noise, 0xE, 0x5C)}, {4, 0, Play(G4, 0, 0xE, 0x58)}}},
        {"finetune", "-27 in a file under the original tracker's name", {{0, 0, Play(C4, Noise)}, {2, 0, Play(E4, Noise, 0xE, 0x5B)}},
         [](xm::Module& module) {
             // A finetune of -27 on the noise sample, together with the borrowed tracker name.
             module.instruments[Noise - 1].samples[0].finetune = -27;
             UnderBorrowedName(module);
         },
         nullptr, "libopenmpt plays such a file at levels scaled by its channel count, as another tracker's; not modelled"},
        // Sample offset.
        {"sample offset", "9xx memory across notes", {{0, 0, Play(C4, Noise, 9, 0x20)}, {2, 0, Play(E4, Noise, 9, 0)}, {4, 0, Play(G4, Noise, 9, 0)}}},
        {"sample offset", "past an unlooped sample's end", {{0, 0, Play(C4, Burst, 9, 0x20)}, {2, 0, Play(C4, Burst)}}},
        {"sample offset", "without a note", {{0, 0, Play(C4, Noise)}, {2, 0, Effect(9, 0x40)}}},
        {"sample offset", "past a looped sample's end", {{0, 0, Play(C4, Saw, 9, 0x01)}, {3, 0, Play(E4, Saw)}, {5, 0, Play(G4, Saw, 9, 0)}}},
        // The note range.
        {"note range", "a semitone below C-0", {{0, 0, Play(xm::Note(0, 0), Noise)}}, NoiseRelativeNote(-1)},
        {"note range", "further below, after a note", {{0, 0, Play(C4, Noise)}, {2, 0, Play(xm::Note(0, 0), Noise)}}, NoiseRelativeNote(-12)},
        {"note range", "above A#9, after a note", {{0, 0, Play(C4, Noise)}, {2, 0, Play(xm::Note(7, 11), Noise)}}, NoiseRelativeNote(24)},
        {"note range", "above A#9 under the original tracker's name", {{0, 0, Play(C4, Noise)}, {2, 0, Play(xm::Note(7, 11), Noise)}},
         NoiseRelativeNote(24, UnderBorrowedName), nullptr, "libopenmpt plays such a file at levels scaled by its channel count, as another tracker's; not modelled"},
        {"note range", "above A#9 in the original tracker's file", {{0, 0, Play(C4, Noise)}, {2, 0, Play(xm::Note(7, 11), Noise)}},
         NoiseRelativeNote(24, SavedByOriginalTracker)},
        {"note range", "tone portamento to a note above A#9", {{0, 0, Play(C4, Noise)}, {2, 0, Play(xm::Note(7, 11), 0, 3, 0x40)}},
         NoiseRelativeNote(24)},
        // Instruments with invalid defaults or no samples.
        {"instruments", "a note on an instrument without samples", {{0, 0, Play(C4, Noise)}, {2, 0, Play(E4, 5)}, {4, 0, Play(G4, 0)}},
         [](xm::Module& module) { module.instruments.emplace_back(); }},
        {"instruments", "a note on an instrument past the last", {{0, 0, Play(C4, Noise)}, {2, 0, Play(E4, 5)}, {4, 0, Play(G4, 0)}},
         [](xm::Module& module) { module.instruments.emplace_back(); },
         [](std::vector<std::uint8_t>& file) { file[72] = 4; }},
        {"instruments", "a sample volume above 64", {{0, 0, Play(C4, Noise)}, {2, 0, Play(E4, Noise, 0xA, 0x01)}}, nullptr,
         [](std::vector<std::uint8_t>& file) { file[NoiseInstrumentAt(file) + 263 + 12] = 0x50; }},
        {"instruments", "a note mapped to a sample the instrument lacks", {{0, 0, Play(C4, Noise)}, {2, 0, Play(E4, Noise)}, {4, 0, Play(G4, 0)}},
         nullptr, [](std::vector<std::uint8_t>& file) { file[NoiseInstrumentAt(file) + 33 + E4 - 1] = 3; }},
        // Sizes other programs write wrong.
        {"sizes", "an instrument header of 250 bytes", {{0, 0, Play(C4, Noise)}, {4, 1, Play(E4, Saw)}}, nullptr,
         [](std::vector<std::uint8_t>& file) { Put32(file, NoiseInstrumentAt(file), 250); }},
        {"sizes", "an instrument header of 300 bytes", {{0, 0, Play(C4, Noise)}, {4, 1, Play(E4, Saw)}}, nullptr,
         [](std::vector<std::uint8_t>& file) { Put32(file, NoiseInstrumentAt(file), 300); }},
        {"sizes", "bytes after the last sample", {{0, 0, Play(C4, Noise)}, {4, 1, Play(E4, Saw)}}, nullptr,
         [](std::vector<std::uint8_t>& file) { file.insert(file.end(), {'t', 'e', 'x', 't', 200, 0, 0, 0, 'a', 'b'}); }},
        {"sizes", "a pattern whose cells stop early", {{0, 0, Play(C4, Noise)}, {4, 1, Play(E4, Saw)}, {9, 0, Play(G4, Noise)}}, nullptr,
         [](std::vector<std::uint8_t>& file) {
             // The packed size is halved, for example from 40 bytes to 20. The second half of the
             // cell data is cut out and the new size written back, so header and data agree and
             // the later rows are left with no cells in the file.
             const std::size_t packed = file[FirstPattern + 7] | file[FirstPattern + 8] << 8, kept = packed / 2;
             file.erase(file.begin() + FirstPattern + 9 + kept, file.begin() + FirstPattern + 9 + packed);
             // Low byte first, then high, as the size is stored.
             file[FirstPattern + 7] = static_cast<std::uint8_t>(kept), file[FirstPattern + 8] = static_cast<std::uint8_t>(kept >> 8);
         }},
    };
    // A reference to the static list, not a copy.
    return cases;
}

// One test runs all the cases; the fixture's SCOPED_TRACE names the group and name of any case
// that fails.
TEST(PlayerBehaviourEdges, EachCaseSoundsAsInLibopenmpt) { ExpectCasesSoundAsInLibopenmpt(Cases()); }

}  // namespace
