// The song's synthesized instruments, numbered as the patterns name them.
#pragma once

#include <vector>

#include "tools/xm/xm_writer.h"

enum SongInstrument : int {
    KickInstrument = 1,
    SnareInstrument,
    ClosedHatInstrument,
    OpenHatInstrument,
    CrashInstrument,
    BassInstrument,
    PadInstrument,
    LeadInstrument,
    BellInstrument,
    StabInstrument,
    RiserInstrument,
    SawInstrument,
};

// Every instrument in number order; drums sound at their recorded pitch on C-4, tones at concert pitch.
std::vector<xm::Instrument> SongInstruments();
