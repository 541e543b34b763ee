// The scene timeline's clock and the state it keeps from one frame to the next, in one record.
#pragma once

#include "platform/win32.h"

struct ShowState {
    // The clock, in tick counts so that differences stay right when the 32-bit count wraps.
    bool ShowClockStarted = false;
    DWORD ShowStartTicks = 0;   // the tick count at the first frame
    DWORD LastFrameTicks = 0;   // the tick count at the previous frame
    std::uint64_t ShowTicks = 0;  // the tick count at this frame, counted on past the 32-bit wrap

    // This frame's readings, in seconds.
    double ShowNow = 0.0;      // time since the system started: drives the tunnel
    double FrameDelta = 0.0;   // since the previous frame
    double ShowElapsed = 0.0;  // since the first frame: drives the intro

    bool TunnelStatePending = true;  // the base state must be set at the next frame
    float FadeLevel = 1.0f;          // overlay alpha in the title and caption, fog end in the tunnel
    bool FadeIsOverlay = true;       // which of the two FadeLevel holds now
    int TopSpriteOn = 1;
    int CentreSpriteOn = 0;
    int BottomSpriteOn = 1;
    BYTE DancerFrame = 1;  // 0 or 1, shown by both dancers
    int LastBeatRow = 0;   // SongRow at the last beat handled

    // The offsets' generator: 32-bit state, starts at 1, never reseeded.
    std::uint32_t RandomState = 1;
};

// The one show there is, at its start values until the first frame.
extern ShowState Show;

// Puts every field of Show back to its start value.
void ResetShowState();

constexpr float TunnelSpeed = 10.0f;  // world units per second
