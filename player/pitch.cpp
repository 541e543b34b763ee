// Note-to-period tables and period-to-rate conversion for both frequency tables of the format.
#include "player/pitch.h"

#include <algorithm>
#include <cmath>

namespace player {
namespace {

// Amiga periods of one octave in eighth-semitone steps, from one semitone below C to just below the next C.
constexpr int AmigaPeriods[96] = {
    907, 900, 894, 887, 881, 875, 868, 862, 856, 850, 844, 838, 832, 826, 820, 814, 808, 802, 796, 791,
    785, 779, 774, 768, 762, 757, 752, 746, 741, 736, 730, 725, 720, 715, 709, 704, 699, 694, 689, 684,
    678, 675, 670, 665, 660, 655, 651, 646, 640, 636, 632, 628, 623, 619, 614, 610, 604, 601, 597, 592,
    588, 584, 580, 575, 570, 567, 563, 559, 555, 551, 547, 543, 538, 535, 532, 528, 524, 520, 516, 513,
    508, 505, 502, 498, 494, 491, 487, 484, 480, 477, 474, 470, 467, 463, 460, 457};

// The table goes on into the next octave with its periods halved, rounded down, as the original tracker's does, for
// one semitone; past that it stays at its last period, so a B's highest finetunes sound as its step below them.
int TablePeriod(int index) { return index < 96 ? AmigaPeriods[index] : AmigaPeriods[std::min(index, 103) - 96] / 2; }

// An Amiga period in sixteenth-semitone steps: `fine` -16..16 sixteenths from the note.
int AmigaStepPeriod(int note, int fine) {
    const int steps = (note % 12) * 16 + fine + 16;  // sixteenth-semitone steps from one semitone below C
    const int index = steps / 2;
    int period = TablePeriod(index) * 2;
    if (steps & 1) period = TablePeriod(index) + TablePeriod(index + 1);
    return std::max(1, (period * 16) >> (note / 12));
}

int FloorDivide(int value, int divisor) { return value >= 0 ? value / divisor : -((divisor - 1 - value) / divisor); }

}  // namespace

int NotePeriod(int note, int finetune, bool linear, bool fullFinetune) {
    // Finetune counts in sixteenths of a semitone, as the original tracker reads it; to the 128th it is half a
    // linear period each, or a straight line between two Amiga steps, as libopenmpt reads it.
    const int fine = finetune >> 3;
    if (linear) return 7680 - note * 64 - (fullFinetune ? finetune / 2 : fine * 4);
    const int period = AmigaStepPeriod(note, fine);
    if (!fullFinetune) return period;
    return period + FloorDivide((AmigaStepPeriod(note, fine + 1) - period) * (finetune & 7), 8);
}

double PeriodFrequency(int period, bool linear) {
    if (period <= 0) return 0.0;
    // Rates are kept in sixteenths of a hertz, rounded down, as the reference player keeps them.
    if (!linear) return std::floor(8363.0 * 1712.0 * 16.0 / period) / 16.0;
    // A linear period's rate is that of its place within C-4's octave, in thirty-seconds of a hertz rounded down,
    // then doubled or halved by whole octaves: two octaves above C-4 only eighths are left, as the reference has it.
    const int steps = 4608 - period;
    const int octave = FloorDivide(steps, 768);
    const double inOctave = std::floor(8363.0 * 32.0 * std::exp2((steps - octave * 768) / 768.0));
    return std::floor(std::ldexp(inOctave, octave) / 2.0) / 16.0;
}

int PeriodUp(int period, int semitones, bool linear) {
    if (linear) return period - semitones * 64;
    return std::max(1, static_cast<int>(std::lround(period * std::exp2(-semitones / 12.0))));
}

int RoundToSemitone(int period, int finetune, bool linear, bool fullFinetune) {
    if (period <= 0) return period;
    if (linear) {
        const int fine = 7680 - NotePeriod(0, finetune, true, fullFinetune);
        // Half way between two semitones rounds to the lower.
        const int steps = (7680 - fine - period + 31) / 64;
        return 7680 - steps * 64 - fine;
    }
    const double semitones = std::round(12.0 * std::log2(NotePeriod(48, finetune, false, fullFinetune) / static_cast<double>(period)));
    return NotePeriod(std::clamp(48 + static_cast<int>(semitones), 0, 119), finetune, false, fullFinetune);
}

}  // namespace player
