// Builds Extended Module (XM 1.04) files in memory: header, order table, packed patterns, instruments and samples.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace xm {

// Note numbers as stored: 1 = C-0 ... 96 = B-7, 97 = key-off, 0 = none.
constexpr std::uint8_t NoNote = 0;
constexpr std::uint8_t KeyOffNote = 97;
constexpr std::uint8_t Note(int octave, int semitone) { return static_cast<std::uint8_t>(12 * octave + semitone + 1); }
// Volume-column byte that sets the volume (0..64).
constexpr std::uint8_t SetVolume(int volume) { return static_cast<std::uint8_t>(0x10 + volume); }

struct Cell {
    std::uint8_t note = NoNote;
    std::uint8_t instrument = 0;  // 1-based; 0 = keep the channel's instrument
    std::uint8_t volume = 0;      // volume-column byte
    std::uint8_t effect = 0;
    std::uint8_t param = 0;
};

struct Pattern {
    int rows = 64;
    std::vector<Cell> cells;  // rows x channels, row-major; sized by MakePattern

    Cell& At(int row, int channel, int channels) { return cells.at(static_cast<std::size_t>(row) * channels + channel); }
};
Pattern MakePattern(int rows, int channels);

struct EnvelopePoint {
    std::uint16_t tick;
    std::uint16_t value;  // 0..64
};

struct Envelope {
    std::vector<EnvelopePoint> points;  // up to 12, ticks strictly increasing; empty = off
    int sustain = -1;                   // point index, -1 = none
    int loopStart = -1, loopEnd = -1;   // point indices, -1 = no loop
};

enum class Loop : std::uint8_t { None = 0, Forward = 1, PingPong = 2 };

struct Sample {
    std::string name;
    bool sixteenBit = true;
    std::vector<std::int16_t> frames;  // 8-bit samples hold -128..127; a stereo sample's alternate left and right
    bool stereo = false;               // type bit 0x20, as a later tracker writes
    Loop loop = Loop::None;
    std::uint32_t loopStart = 0, loopLength = 0;  // in frames
    std::uint8_t volume = 64;
    std::int8_t finetune = 0;  // 1/128 semitone
    std::uint8_t panning = 128;
    std::int8_t relativeNote = 0;
    // 8-bit frames packed as 4-bit steps through a table of 16 deltas (reserved byte 0xAD), as a later tracker
    // writes them: lossy, each frame the nearest the steps reach.
    bool adpcm = false;
};

struct Instrument {
    std::string name;
    std::vector<Sample> samples;             // 0..32; the original tracker writes up to 16
    std::array<std::uint8_t, 96> noteToSample{};  // sample index for notes 1..96
    Envelope volumeEnvelope, panningEnvelope;
    std::uint8_t vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
    std::uint16_t fadeout = 0;  // 0..0xFFF
};

struct Module {
    std::string name;
    std::string tracker = "muzu xm writer";
    int channels = 2;  // 2..127; the original tracker writes up to 32
    int speed = 6;     // ticks per row, 1..31
    int bpm = 125;     // 32..255
    int restart = 0;
    bool linearPeriods = true;  // false: the Amiga frequency table
    // Each sample header's reserved byte holds the sample name's length, as the original tracker writes it; players
    // read the files that tracker saved by it.
    bool sampleNameLengths = false;
    std::vector<std::uint8_t> orders;  // pattern index per order
    std::vector<Pattern> patterns;        // the original tracker writes up to 256; orders name only those
    std::vector<Instrument> instruments;  // 0..255, as a cell names them; the original tracker writes up to 128
};

// The file's bytes. Throws std::invalid_argument naming the first field that the format cannot hold.
std::vector<std::uint8_t> Serialize(const Module& module);

// Serialize(module) with its order table replaced by orders, as many as it had, which may name patterns the file
// does not hold: the players read such a song differently, so only tests of damaged songs make one.
std::vector<std::uint8_t> SerializeWithOrders(const Module& module, const std::vector<std::uint8_t>& orders);

// Writes Serialize(module) to path; throws std::runtime_error when the file cannot be written.
void WriteFile(const Module& module, const std::string& path);

}  // namespace xm
