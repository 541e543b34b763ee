// Each note's read rate against libopenmpt's, frame for frame: notes, relative notes and finetunes on both frequency
// tables, in files saved under the original tracker's name by other programs, with and without the sample names'
// lengths it stores, and in others' files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "tests/player/own_render.h"
#include "tools/xm/xm_writer.h"

namespace {

constexpr player::RenderOptions Plain{false, false};
// The sample's frames: the left side counts up through the loop, the right side stays at full scale, so that the
// ratio of the two sides names the frame read whatever the gains.
constexpr int RampFrames = 8192;
// Speed 31 at 32 BPM: each note plays 31 ticks of 3445 frames.
constexpr int Speed = 31, Bpm = 32;
constexpr long RowFrames = Speed * 3445L;
// A new note's first frames are left out: in the original tracker's files the old note fades for 5 ms beside it.
constexpr long SettleFrames = 300;
constexpr int Finetunes[] = {-128, -28, -27, -1, 1, 7, 100, 127};

xm::Sample RampSample(int relativeNote, int finetune) {
    xm::Sample sample;
    sample.name = "ramp";
    sample.stereo = true;
    for (int i = 0; i < RampFrames; ++i) {
        sample.frames.push_back(static_cast<std::int16_t>(i * (65536 / RampFrames) - 32768));
        sample.frames.push_back(32767);
    }
    sample.loop = xm::Loop::Forward;
    sample.loopLength = RampFrames;
    sample.relativeNote = static_cast<std::int8_t>(relativeNote);
    sample.finetune = static_cast<std::int8_t>(finetune);
    return sample;
}

struct PitchCase {
    const char* name;
    std::uint8_t note;
    int relativeNote;
};

// Who saved the file, as libopenmpt tells: the tracker's name, and whether the sample headers hold their names'
// lengths, as the original tracker writes them. The song's name is padded with NULs, as only other programs pad it.
struct Saver {
    const char* name;
    const char* tracker;
    bool sampleNameLengths;
};

// One row per finetune, each playing its own instrument.
std::vector<std::uint8_t> PitchModule(const PitchCase& pitch, bool linear, const Saver& saver) {
    xm::Module module;
    module.tracker = saver.tracker;
    module.sampleNameLengths = saver.sampleNameLengths;
    module.linearPeriods = linear;
    module.speed = Speed;
    module.bpm = Bpm;
    module.orders = {0};
    module.patterns.push_back(xm::MakePattern(std::size(Finetunes), module.channels));
    for (std::size_t row = 0; row < std::size(Finetunes); ++row) {
        xm::Instrument instrument;
        instrument.samples.push_back(RampSample(pitch.relativeNote, Finetunes[row]));
        module.instruments.push_back(instrument);
        module.patterns[0].At(static_cast<int>(row), 0, module.channels) = {pitch.note, static_cast<std::uint8_t>(row + 1), 0, 0, 0};
    }
    return xm::Serialize(module);
}

// The frame of the sample read at each output frame.
std::vector<long> ReadFrames(const std::vector<float>& stereo) {
    std::vector<long> frames(stereo.size() / 2, -1);
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (stereo[2 * i + 1] != 0)
            frames[i] = std::lround((stereo[2 * i] / stereo[2 * i + 1] * 32767.0 + 32768.0) / (65536 / RampFrames));
    return frames;
}

// Sample frames read per second over one row, counting the loop's turns.
double RowRate(const std::vector<long>& frames, long start, long end) {
    long travelled = 0;
    for (long i = start + 1; i < end; ++i) travelled += (frames[i] - frames[i - 1] + RampFrames) % RampFrames;
    return travelled * static_cast<double>(RenderRate) / (end - 1 - start);
}

TEST(PlayerPitch, EveryNoteReadsAtLibopenmptsRate) {
    const PitchCase cases[] = {
        {"C-0", xm::Note(0, 0), 0},   {"C-1 -12", xm::Note(1, 0), -12}, {"B-1 +5", xm::Note(1, 11), 5},
        {"B-3 -12", xm::Note(3, 11), -12}, {"C-4 +29", xm::Note(4, 0), 29}, {"A-4", xm::Note(4, 9), 0},
        {"F#5 +12", xm::Note(5, 6), 12}, {"B-7 +24", xm::Note(7, 11), 24},
    };
    const Saver savers[] = {{"a program under its name that stores name lengths", "FastTracker v2.00   ", true},
                            {"a program under its name", "FastTracker v2.00   ", false},
                            {"another program", "muzu xm writer", true}};
    int apart = 0;
    for (bool linear : {true, false})
        for (const Saver& saver : savers)
            for (const PitchCase& pitch : cases) {
                const auto file = PitchModule(pitch, linear, saver);
                const std::vector<long> reference = ReadFrames(RenderStereoPlain(file));
                const std::vector<long> ours = ReadFrames(RenderOwn(file, Plain).stereo);
                ASSERT_EQ(ours.size(), reference.size());
                for (std::size_t row = 0; row < std::size(Finetunes); ++row) {
                    const long start = static_cast<long>(row) * RowFrames + SettleFrames, end = (row + 1) * RowFrames;
                    long first = -1;
                    for (long i = start; i < end && first < 0; ++i)
                        if (ours[i] != reference[i]) first = i - start;
                    if (first < 0) continue;
                    ++apart;
                    ADD_FAILURE() << (linear ? "linear" : "Amiga") << " table, saved by " << saver.name << ", " << pitch.name
                                  << " finetune " << Finetunes[row] << ": libopenmpt reads " << RowRate(reference, start, end)
                                  << " frames a second, ours " << RowRate(ours, start, end) << "; apart from frame " << first;
                }
            }
    std::printf("notes read at another rate than libopenmpt's: %d of %zu\n", apart, 2 * std::size(savers) * std::size(cases) * std::size(Finetunes));
}

}  // namespace
