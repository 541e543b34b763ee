// An XM module as the player keeps it in memory: checked, decoded and ready to play.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace player {

struct Cell {
    std::uint8_t note = 0;  // 1..96, 97 = key-off, 0 = none
    std::uint8_t instrument = 0;
    std::uint8_t volume = 0;  // volume-column byte
    std::uint8_t effect = 0;
    std::uint8_t param = 0;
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
