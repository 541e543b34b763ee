// Pattern writing helpers for the song's composition.
#include "tools/songgen/score.h"

#include <stdexcept>
#include <string>

std::uint8_t NoteByName(const char* name) {
    // Semitones above C for the letters A to G, indexed by letter - 'A'.
    static const int Semitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const std::string text(name);
    // Only three characters pass: a letter A..G, '-' or '#', and an octave digit 0..7. Anything
    // else throws.
    if (text.size() != 3 || text[0] < 'A' || text[0] > 'G' || (text[1] != '-' && text[1] != '#') || text[2] < '0' ||
        text[2] > '7')
        throw std::invalid_argument("songgen: bad note name \"" + text + "\"");
    // For "C#5": octave 5, semitone 0 + 1 = 1.
    return xm::Note(text[2] - '0', Semitone[text[0] - 'A'] + (text[1] == '#' ? 1 : 0));
}

// panning is declared before pattern, so it is built first and its size is ready for MakePattern.
Score::Score(int rows, std::vector<std::uint8_t> channelPanning)
    : panning(std::move(channelPanning)), pattern(xm::MakePattern(rows, static_cast<int>(panning.size()))) {}

void Score::Hit(int row, int channel, int instrument, std::uint8_t note, int volume) {
    // Effect 0x08 carries the channel's pan byte, so every hit resets the channel's panning.
    At(row, channel) = {note, static_cast<std::uint8_t>(instrument), xm::SetVolume(volume), 0x08, panning[channel]};
}

// A key-off cell also clears instrument, volume and effect.
void Score::KeyOff(int row, int channel) { At(row, channel) = {xm::KeyOffNote, 0, 0, 0, 0}; }

void Score::VolumeColumn(int row, int channel, std::uint8_t value) { At(row, channel).volume = value; }

void Score::Effect(int row, int channel, std::uint8_t effect, std::uint8_t param) {
    At(row, channel).effect = effect;
    At(row, channel).param = param;
}

void Score::Phrase(int channel, int instrument, const std::vector<Step>& steps, int volume, const PitchMap& pitch,
                   int delayRows) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const int start = steps[i].row + delayRows;
        // A step shifted to or past the end is skipped, but later steps are still checked, so the
        // order of steps doesn't matter here.
        if (start >= Rows()) continue;
        const std::uint8_t note = NoteByName(steps[i].note);
        Hit(start, channel, instrument, pitch ? pitch(note) : note, volume);
        const int end = start + steps[i].rows;
        // Steps at row 0 for 4 rows and at row 4: no key-off goes at row 4, and the second note
        // takes that cell.
        const bool nextStartsThere = i + 1 < steps.size() && steps[i + 1].row + delayRows == end;
        if (end < Rows() && !nextStartsThere) KeyOff(end, channel);
    }
}
