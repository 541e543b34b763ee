// One frame's reading of the world: the tick count and where the song is heard, all taken at one moment.
#pragma once

#include "platform/win32.h"

struct FrameInput {
    DWORD ticks;         // GetTickCount at this frame
    int order;           // the song's order and row heard at this frame
    int row;
    bool passedSongEnd;  // the song's end was heard since the previous frame, even if this frame reads past it
};
