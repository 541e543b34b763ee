// Writing music into one pattern: notes by name, phrases, chords and the panning of each channel.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/xm/xm_writer.h"

constexpr int RowsPerBar = 16;  // 4 beats of 4 rows at speed 6, 125 BPM

// "A-4", "C#5": XM note numbers with scientific octaves (A-4 = 440 Hz).
std::uint8_t NoteByName(const char* name);

// One note of a phrase: where it starts, its pitch and how many rows it lasts.
struct Step {
    int row;
    const char* note;
    int rows;
};

class Score {
public:
    Score(int rows, std::vector<std::uint8_t> channelPanning);

    // A note with its volume; the channel's panning rides in the effect column.
    void Hit(int row, int channel, int instrument, std::uint8_t note, int volume);
    void KeyOff(int row, int channel);
    void VolumeColumn(int row, int channel, std::uint8_t value);
    void Effect(int row, int channel, std::uint8_t effect, std::uint8_t param);

    // Plays the phrase with each pitch passed through `pitch` and `delayRows` later; a note ends with a key-off
    // unless the next begins right where it ends. Notes pushed past the pattern's end are left out.
    using PitchMap = std::function<std::uint8_t(std::uint8_t)>;
    void Phrase(int channel, int instrument, const std::vector<Step>& steps, int volume, const PitchMap& pitch = {},
                int delayRows = 0);

    int Rows() const { return pattern.rows; }
    const xm::Pattern& Pattern() const { return pattern; }

private:
    xm::Cell& At(int row, int channel) { return pattern.At(row, channel, static_cast<int>(panning.size())); }

    std::vector<std::uint8_t> panning;
    xm::Pattern pattern;
};
