// Periods and frequencies for the linear and the Amiga table.
#pragma once

namespace player {

// The longest period: slides stop there, and the period heard is held to it.
constexpr int MaxPeriod = 32000;

// Period of a note (0 = C-0, counting the sample's relative note) with finetune -128..127, in sixteenths of a
// semitone or, with fullFinetune, to the 128th.
int NotePeriod(int note, int finetune, bool linear, bool fullFinetune);
// Playback rate in frames per second for a period.
double PeriodFrequency(int period, bool linear);
// The period `semitones` higher than `period` (arpeggio).
int PeriodUp(int period, int semitones, bool linear);
// The period of the nearest semitone at or below the pitch of `period`, keeping the finetune (glissando).
int RoundToSemitone(int period, int finetune, bool linear, bool fullFinetune);

}  // namespace player
