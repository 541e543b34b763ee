// The song clock: where the song is heard this frame, as the scenes read it.
#pragma once

#include "platform/sound_library.h"

// Written once per frame by the frame tick, from the sound's heard position.
extern int SongOrder;
extern int SongRow;
extern float SongPosition;  // order + row / 100

// The position as the scenes compare it: formed in double and rounded to float once, so every comparison
// downstream sees the same value.
inline float SongPositionOf(int order, int row) {
    return static_cast<float>(static_cast<double>(order) + static_cast<double>(row) * 0.01);
}

// The song's end: the show stops on the frame that reaches this order and row. The song is handed to the sound
// library with it, which watches for it too, so that a late frame cannot step over it.
constexpr SndPosition SongEnd{7, 62};

inline bool IsSongEnd(int order, int row) { return order == SongEnd.order && row == SongEnd.row; }
