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

// The show ends when the song is heard at SongEnd (order 7, row 62), declared with the sound calls because
// the sound library watches for it too.
inline bool IsSongEnd(int order, int row) { return order == SongEnd.order && row == SongEnd.row; }
