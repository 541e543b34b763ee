// An XM module as the player keeps it in memory: checked, decoded and ready to play.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace player {

// The effect column's commands as the file numbers them; the letters past F count on from 0x10 (G). Numbers not
// named here are read and kept, and do nothing.
enum class Effect : std::uint8_t {
    Arpeggio = 0x00,  // with parameter 0: no effect
    PortaUp = 0x01,
    PortaDown = 0x02,
    TonePorta = 0x03,
    Vibrato = 0x04,
    TonePortaVolumeSlide = 0x05,
    VibratoVolumeSlide = 0x06,
    Tremolo = 0x07,
    SetPanning = 0x08,
    SampleOffset = 0x09,
    VolumeSlide = 0x0A,
    PositionJump = 0x0B,
    SetVolume = 0x0C,
    PatternBreak = 0x0D,
    Extended = 0x0E,  // the parameter's high nibble names an ExtendedEffect, its low nibble is the value
    SetSpeed = 0x0F,  // below 32 the ticks per row, from 32 on the tempo
    SetGlobalVolume = 0x10,
    GlobalVolumeSlide = 0x11,
    KeyOff = 0x14,
    SetEnvelopePosition = 0x15,
    PanningSlide = 0x19,
    MultiRetrigger = 0x1B,
    Tremor = 0x1D,
    ExtraFinePorta = 0x21,  // the parameter's high nibble names an ExtraFineEffect, its low nibble is the step
};

// The sub-effects of Effect::Extended.
enum class ExtendedEffect {
    FinePortaUp = 0x1,
    FinePortaDown = 0x2,
    Glissando = 0x3,
    VibratoWave = 0x4,
    SetFinetune = 0x5,
    PatternLoop = 0x6,
    TremoloWave = 0x7,
    Retrigger = 0x9,
    FineVolumeUp = 0xA,
    FineVolumeDown = 0xB,
    NoteCut = 0xC,
    NoteDelay = 0xD,
    PatternDelay = 0xE,
};

// The sub-effects of Effect::ExtraFinePorta.
enum class ExtraFineEffect { PortaUp = 0x1, PortaDown = 0x2 };

// The volume column's commands, its byte's high nibble; 0x1..0x5 with the low nibble set the volume (0x10..0x50).
enum class VolumeCommand {
    SlideDown = 0x6,
    SlideUp = 0x7,
    FineSlideDown = 0x8,
    FineSlideUp = 0x9,
    VibratoSpeed = 0xA,
    VibratoDepth = 0xB,
    SetPanning = 0xC,
    PanningSlideLeft = 0xD,
    PanningSlideRight = 0xE,
    TonePorta = 0xF,
};

struct Cell {
    std::uint8_t note = 0;  // 1..96, 97 = key-off, 0 = none
    std::uint8_t instrument = 0;
    std::uint8_t volume = 0;  // volume-column byte
    Effect effect = Effect::Arpeggio;
    std::uint8_t param = 0;

    ExtendedEffect Extended() const { return static_cast<ExtendedEffect>(param >> 4); }
    int ExtendedValue() const { return param & 15; }
    VolumeCommand VolumeColumn() const { return static_cast<VolumeCommand>(volume >> 4); }
    // The volume column sets the volume outright (0x10..0x50).
    bool ColumnSetsVolume() const { return volume >= 0x10 && volume <= 0x50; }
};

struct Pattern {
    int rows = 64;
    std::vector<Cell> cells;  // rows x channels, row-major
};

struct EnvelopePoint {
    int tick = 0;
    int value = 0;
};

struct Envelope {
    std::vector<EnvelopePoint> points;  // ticks strictly increasing; empty when off
    bool sustain = false, loop = false;
    int sustainPoint = 0, loopStart = 0, loopEnd = 0;
};

enum class LoopType { None, Forward, PingPong };

struct Sample {
    // Frames in the file's own width, only one of the two filled; nothing is unrolled. One frame after the
    // played part holds what follows its last frame in playing (the loop's start, the last frame again before a
    // ping-pong turns, or silence), so that interpolation at the edge reads inside the data.
    std::vector<std::int8_t> frames8;
    std::vector<std::int16_t> frames16;
    bool stereo = false;  // each frame holds a left and then a right value
    int length = 0;     // frames that play before the loop repeats (or the sample ends): the loop's end
    int loopStart = 0;  // frame where a loop repeats from
    LoopType loop = LoopType::None;
    int volume = 64;
    int finetune = 0;  // -128..127
    int panning = 128;
    int relativeNote = 0;
};

struct Instrument {
    std::array<std::uint8_t, 96> noteToSample{};
    std::vector<Sample> samples;
    Envelope volumeEnvelope, panningEnvelope;
    int vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
    int fadeout = 0;
};

struct Module {
    std::string name, tracker;
    int channels = 0;
    bool linearPeriods = true;
    bool fromOriginalTracker = false;  // saved by the original tracker: its panning law and note ramp
    // Saved under the original tracker's name by another program (a NUL in the song's name), whose sample headers
    // never hold a name's length:
    // libopenmpt reads its finetune to the 128th of a semitone and holds its notes inside the range.
    bool borrowedTrackerName = false;
    int speed = 6, bpm = 125;
    int restart = 0;
    std::vector<int> orders;  // pattern index per order; may name a pattern that is not stored
    std::vector<Pattern> patterns;
    std::vector<Instrument> instruments;  // index 0 is instrument 1
};

// Decodes a module from the file's bytes. nullptr when it cannot be played, with the reason in *error.
std::unique_ptr<Module> LoadModule(const std::uint8_t* data, std::size_t size, std::string* error);

}  // namespace player
