// Where the song is, what its current row asks of its course, and the song-wide values the effects change.
#pragma once

#include "player/xm_module.h"

namespace player {

// The song's place: the order, the row of its pattern and the tick inside the row.
struct Course {
    int order = 0, row = 0, tick = 0;
};

// What the effects of the row being played ask of the course, carried out when the row ends.
struct RowRequests {
    bool jump = false;         // Bxx or Dxx
    int jumpOrder = -1;        // Bxx's order; -1: the next order
    bool breakOnRow = false;   // Dxx
    int breakRow = 0;          // where a jump or break leads
    bool loopBack = false;     // E6x going back ...
    int loopRow = 0;           // ... to this row
    int patternDelay = 0;      // EEx: rows of repeats left, set once per row
    bool inPatternDelay = false;  // the row is being repeated: no new notes
};

struct SongState {
    const Module* module = nullptr;
    int speed = 6, bpm = 125, globalVolume = 64;
    Course course;
    RowRequests requests;
    // Where the next order starts when this pattern comes to its end: after a pattern loop went back, the loop's
    // start, as in the original tracker, until a later jump or break.
    int nextPatternRow = 0;
};

}  // namespace player
